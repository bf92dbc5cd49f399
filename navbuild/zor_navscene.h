// The scene file the map build tool reads: the input geometry's text side file (a mesh
// row "f <obj>" whose relative name is taken from the scene's folder, link rows "c" and
// volume rows "v") and rows of its own, one a line:
//   p <parameter> <value>        a build parameter by its field name (cellSize, tileSize, ...)
//   b <x y z> <x y z>            the bounds that clip the mesh's box (real-world)
//   e <first> <count> <flag>     the enable flag of count mesh triangles from first
//   a <first> <count> <flag>     those triangles also become accurate triangles of brick flag
//                                flag (1 to 4095)
//   t <x y z> <flag>             a find-path point (real-world) seeding the table of flag
//   s <edge>                     the block edge of a split save, integer units
//   # ...                        a comment
// Called on the editor's thread.
#pragma once

#include <string>

class SNavEditorHelper;

// Loads the scene at path into engine, whose geometry it replaces; false, with the row and
// the reason in error, for a file that cannot be read, a bad row or a mesh that does not load.
bool SNavLoadScene(const std::string& path, SNavEditorHelper& engine, std::string& error);

// The span filters that clean a tile's solid heightfield after rasterization, run in this
// order: low hanging obstacles, ledges, low head room. Heights are in cells; the head room
// of a span ends at the bottom of the next span of its column, or at 65535. Called on the
// builder's thread only.
#pragma once

#include "navbuild/zor_navrcheightfield.h"

// An obstacle span right above a walkable span whose top is within walkableClimb becomes
// walkable (one obstacle only, never the one stacked on it); afterwards every span with a
// non-zero area is walkable (1) and every other 0, which drops the markers.
void SRCFilterLowHangingWalkableObstacles(int walkableClimb, SRCHeightfield& hf);
// A walkable span beside a drop deeper than walkableClimb becomes a ledge (area 3); one
// whose reachable neighbours' floors differ by more than walkableClimb gets the marker.
void SRCFilterLedgeSpans(int walkableHeight, int walkableClimb, SRCHeightfield& hf);
// A span with at most walkableHeight of head room loses its walkable bit.
void SRCFilterWalkableLowHeightSpans(int walkableHeight, SRCHeightfield& hf);

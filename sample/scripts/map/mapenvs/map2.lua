-- Hollow Keep (template 2): the instance shows its players a timer of its lifetime.
MapScripts[2] = {
  OnMapOpen = function(map)
    map:RestartTimer("keep", 1800000, 1, 0)
  end,
}

# What the include roots of cmake/layers.cmake cannot stop: an include that
# climbs out of its folder with "../", and an include between the folders of
# the core, which is one library (numbers below trip and further, which do not
# see each other). Everything else of the layering rule the build enforces.
# Called by CTest with -DSOURCE_DIR.
cmake_minimum_required(VERSION 3.25)
set(core_numbers numbers)
set(core_trip numbers trip)
set(core_further numbers further)

set(faults)
foreach(folder numbers trip further widgets panels app)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" path "${line}")
      string(REGEX REPLACE "/.*$" "" top "${path}")
      if(path MATCHES "(^|/)\\.\\.(/|$)")
        list(APPEND faults "${name}: ${path} climbs out of its folder")
      elseif(DEFINED core_${folder} AND path MATCHES "/" AND NOT top IN_LIST core_${folder})
        list(APPEND faults "${name}: ${path} is not in ${folder}/ or below it")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes against the layering rule (see HACKING.md):\n  ${text}")
endif()
message(STATUS "Every include keeps to the layers")

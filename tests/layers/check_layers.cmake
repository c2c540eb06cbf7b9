# What the include roots of cmake/layers.cmake cannot stop: an include that
# climbs out of its folder with "../", and an include between the folders of
# the core, which is one library (base below numbers, numbers below trip and
# further, which do not see each other). And what keeps the glue in one place: outside platform/,
# no source names a Qt private header, X (xcb), D-Bus, the spooler's library
# (CUPS, IPP) or QT_VERSION, and no layer links Qt's private or D-Bus modules
# or xcb. Everything else of the layering rule the build enforces.
# Called by CTest with -DSOURCE_DIR.
cmake_minimum_required(VERSION 3.25)
set(core_base base)
set(core_numbers base numbers)
set(core_trip base numbers trip)
set(core_further base numbers further)

# Names as code spells them, so that prose ("the CUPS spooler", "D-Bus")
# passes: identifiers from their first character, and the headers.
set(word_start "(^|[^A-Za-z0-9_])")
set(platform_source_names
  "${word_start}(xcb_|Qt?DBus|QT_VERSION|(cups|ipp|http)[A-Z]|libcups)"
  "<(xcb|cups)/"
  "#[ \t]*include[ \t]*[<\"]([^>\"]*_p\\.h|([^>\"]*/)?private/)")
# In a layer's CMakeLists.txt, outside comments.
set(platform_build_names "^[^#]*Qt6::(DBus|[A-Za-z]+Private)" "^[^#]*[Xx][Cc][Bb]")

set(faults)
# Notes as a fault each line of `file` that matches one of the patterns in
# the list named `patterns`.
function(platform_names_in file patterns)
  file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
  foreach(pattern IN LISTS ${patterns})
    file(STRINGS ${file} lines REGEX "${pattern}")
    foreach(line IN LISTS lines)
      # A ";" would cut the line in two in the list of faults.
      string(REPLACE ";" "" line "${line}")
      string(STRIP "${line}" line)
      list(APPEND faults "${name}: ${line} (belongs in platform/)")
    endforeach()
  endforeach()
  set(faults ${faults} PARENT_SCOPE)
endfunction()

foreach(folder base numbers trip further platform widgets panels app)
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
    if(NOT folder STREQUAL "platform")
      platform_names_in(${source} platform_source_names)
    endif()
  endforeach()
  if(NOT folder STREQUAL "platform")
    platform_names_in(${SOURCE_DIR}/${folder}/CMakeLists.txt platform_build_names)
  endif()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Against the layering rule (see HACKING.md):\n  ${text}")
endif()
message(STATUS "Every include keeps to the layers, and the glue to platform/")

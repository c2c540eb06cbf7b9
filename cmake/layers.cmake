# The layers of the program, each a library of its own that links only the
# layers below it: jezdomat_core <- jezdomat_widgets <- jezdomat_panels <-
# jezdomat_app. A layer's include path holds its own folders and, through what
# it links, those of the layers below; the source root is on no include path,
# so a header of a higher layer cannot be found from a lower one and such an
# include fails to build.

# Warnings everywhere; -Werror only where JEZDOMAT_WERROR is on (the developer
# presets), so that a packager's newer compiler does not break the build.
option(JEZDOMAT_WERROR "Treat warnings in the project's own code as errors" OFF)

function(jezdomat_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual)
  if(JEZDOMAT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# jezdomat_layer(<target> <folder>...): gives the target an include root of its
# own that holds only the named source folders.
function(jezdomat_layer target)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS ARGN)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
  jezdomat_warnings(${target})
endfunction()

# The layers of the program, each a library of its own that links only the
# layers below it: jezdomat_core (base/, numbers/, trip/, further/) and
# jezdomat_platform (which links nothing of ours) <- jezdomat_widgets <-
# jezdomat_panels <- jezdomat_app. base/ holds the core's general pieces,
# such as the descriptor holder, which the layers above may use as well. A layer's
# include path holds its own folders and, through what it links, those of the
# layers below; the source root is on no include path, so a header of a
# higher layer cannot be found from a lower one and such an include fails to
# build. What the roots cannot stop (a path that climbs out with "../",
# includes between the folders of the core, and the system's and Qt's
# internal names outside platform/) the `layers` test checks.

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
# own that holds only links to the named source folders. The root is made
# anew at every configure, so a folder taken out of a layer does not stay
# visible; the links are relative, so the tree can be moved.
function(jezdomat_layer target)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(GLOB entries LIST_DIRECTORIES true ${root}/*)
  foreach(entry IN LISTS entries)
    # A link goes alone, never what it points to.
    if(IS_SYMLINK ${entry})
      file(REMOVE ${entry})
    else()
      file(REMOVE_RECURSE ${entry})
    endif()
  endforeach()
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS ARGN)
    file(RELATIVE_PATH target_path ${root} ${PROJECT_SOURCE_DIR}/${folder})
    file(CREATE_LINK ${target_path} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
  jezdomat_warnings(${target})
endfunction()

# Most of the compile time of a widget source goes into Qt's headers, so the
# widget layers can precompile the ones they use most. Off by default, since
# ccache does not cache what uses a precompiled header; the release preset,
# which ./run.sh builds, turns it on.
option(JEZDOMAT_PRECOMPILED_HEADERS "Precompile the Qt headers of the widget layers" OFF)

function(jezdomat_qt_headers target)
  if(JEZDOMAT_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE
      <QAbstractButton> <QAction> <QApplication> <QEvent> <QGroupBox> <QLabel> <QLineEdit>
      <QPainter> <QPointer> <QString> <QWidget>)
  endif()
endfunction()

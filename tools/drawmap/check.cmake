# Runs drawmap on its data and compares the picture it draws with the
# committed one. Called by CTest with -DDRAWMAP, -DDATA, -DOUTPUT, -DCOMMITTED.
# Other releases draw the same map a little differently (picturecompare.h), so
# the pictures are compared within what releases differ by, not byte by byte.
execute_process(COMMAND ${DRAWMAP} ${DATA} ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "drawmap failed (${result}): see its messages above")
endif()
execute_process(COMMAND ${DRAWMAP} --compare ${OUTPUT} ${COMMITTED} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} is not the picture drawmap draws from its data; "
    "draw it again (see tools/drawmap/README.md)")
endif()
message(STATUS "drawmap: all checks passed, the committed picture is up to date")

# Checks the summary of a window run played by the bot: one level record, won, the whole path ridden.
#   cmake -DSUMMARY=file.json -P CheckAutoplaySummary.cmake
file(READ "${SUMMARY}" summary)
string(JSON levels LENGTH "${summary}" levels)
if(NOT levels EQUAL 1)
  message(FATAL_ERROR "expected one level record, got ${levels}: ${summary}")
endif()
string(JSON result GET "${summary}" levels 0 result)
string(JSON progress GET "${summary}" levels 0 progress)
string(JSON presses GET "${summary}" autoplay presses)
if(NOT result STREQUAL "won" OR NOT progress EQUAL 1 OR presses LESS 1)
  message(FATAL_ERROR "the bot did not win the level in the window: ${summary}")
endif()
message(STATUS "won in the window after ${presses} presses")

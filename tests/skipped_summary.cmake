# Run by ctest after the tests (CTEST_CUSTOM_POST_TEST): prints each skipped test with the
# reason it gave, one line each, from the log the test programs wrote.
#   cmake -DLOG=FILE -P skipped_summary.cmake
if(NOT EXISTS "${LOG}")
  return()
endif()
file(STRINGS "${LOG}" skipped)
if(NOT skipped)
  return()
endif()
list(SORT skipped)
list(LENGTH skipped count)
message("Skipped tests (${count}), and why:")
foreach(line IN LISTS skipped)
  message("  ${line}")
endforeach()

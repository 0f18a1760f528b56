# Read by ctest after the list of the output tests: the tests of what only developers may choose run as the developer
# organisation, each alone; the others, and the run of the whole program, stay as any user's.
foreach(test IN LISTS output_tests_TESTS)
  if(test MATCHES "^OfficePages\\..*AtALargerFont$")
    set_tests_properties("${test}" PROPERTIES ENVIRONMENT RUVO_ORGANISATION=developer)
  endif()
endforeach()

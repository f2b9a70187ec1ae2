# orvane_add_test(<source> <library>): one QtTest executable per source file, run by ctest
# in a machine-independent environment (offscreen platform, fixed time zone and locale,
# private data and settings folders).
function(orvane_add_test source library)
  get_filename_component(name ${source} NAME_WE)
  get_filename_component(dir ${source} DIRECTORY)
  get_filename_component(subsystem ${dir} NAME)
  if(subsystem STREQUAL "views")
    get_filename_component(parent ${dir} DIRECTORY)
    get_filename_component(subsystem ${parent} NAME)
    set(subsystem "${subsystem}_views")
  endif()
  set(target "${subsystem}_${name}")
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE ${library} orvane_testsupport Qt6::Test)
  target_compile_definitions(${target} PRIVATE ORVANE_TEST_DATA="${dir}/data" ORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME ${target} COMMAND ${target})
  orvane_test_environment(${target} ${target})
  # A test that compares golden files (tests/support/Golden.h) is labelled "golden": `make golden`
  # runs these with ORVANE_WRITE_GOLDEN=1 to rewrite the files.
  file(STRINGS ${source} golden LIMIT_COUNT 1 REGEX "compareGolden\\(")
  if(golden)
    set_tests_properties(${target} PROPERTIES LABELS golden)
  endif()
endfunction()

# orvane_test_environment(<test> <home-name>): the fixed environment of every test.
# ORVANE_TEST_ENVIRONMENT tells a test it runs in it (golden files are written only then).
function(orvane_test_environment test name)
  set(home "${CMAKE_BINARY_DIR}/test-home/${name}")
  set_tests_properties(${test} PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "ORVANE_TEST_ENVIRONMENT=1;QT_QPA_PLATFORM=offscreen;TZ=America/New_York;LANG=C.UTF-8;LC_ALL=C.UTF-8;HOME=${home};XDG_DATA_HOME=${home}/data;XDG_CONFIG_HOME=${home}/config;XDG_CACHE_HOME=${home}/cache;XDG_RUNTIME_DIR=${home}/runtime;QT_NO_XDG_DESKTOP_PORTAL=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endfunction()

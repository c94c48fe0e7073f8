# qm_add_test(NAME <name> SOURCES <files...> [LIBS <targets...>] [GUI])
# One QtTest executable per test, registered with CTest. Core tests run on the
# offscreen platform so that fonts are measured without a display.
function(qm_add_test)
  cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE qm_core qm_testsupport Qt6::Test ${T_LIBS})
  target_compile_definitions(${T_NAME} PRIVATE SRCDIR="${CMAKE_CURRENT_SOURCE_DIR}")
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()

# The test helpers every test links (the sandbox folder and friends), for the
# Linux tests (tests/) and the Windows ones (tests/windows/) alike; the
# system's part of each is a twin, *_posix.cpp or *_win.cpp.
if(WIN32)
  set(support_os win)
else()
  set(support_os posix)
endif()
set(support ${CMAKE_CURRENT_LIST_DIR})
add_library(trelvik_testsupport STATIC
  ${support}/Sandbox.h ${support}/Sandbox.cpp ${support}/Sandbox_${support_os}.cpp
  ${support}/TestMount.h ${support}/TestMount_${support_os}.cpp)
target_include_directories(trelvik_testsupport PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests ${support})
target_link_libraries(trelvik_testsupport PUBLIC trelvik_packaging Qt6::Test PRIVATE trelvik_warnings)

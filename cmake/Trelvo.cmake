# Clang builds (the sanitizer build) read the Qt headers from a header compiled once for
# all targets instead of parsing them in every file, which halves the time of most files.
# With GCC and debug info such a header loads as slowly as the headers parse, so GCC
# builds go without.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    configure_file(${CMAKE_CURRENT_LIST_DIR}/precompiled.cpp.in ${CMAKE_BINARY_DIR}/precompiled.cpp)
    add_library(precompiled_ui OBJECT ${CMAKE_BINARY_DIR}/precompiled.cpp)
    target_link_libraries(precompiled_ui PRIVATE Qt6::Widgets)
    target_precompile_headers(precompiled_ui PRIVATE <QtWidgets> <algorithm> <cmath> <functional> <memory> <optional>)
    # Qt Test's headers, without the macros that name each test folder: those would differ
    # from every folder's but one and void the header there (they serve QFINDTESTDATA only).
    add_library(precompiled_tests OBJECT ${CMAKE_BINARY_DIR}/precompiled.cpp)
    target_link_libraries(precompiled_tests PRIVATE Qt6::Widgets)
    target_include_directories(precompiled_tests PRIVATE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(precompiled_tests PRIVATE QT_TESTLIB_LIB)
    target_precompile_headers(precompiled_tests PRIVATE <QtWidgets> <QtTest> <algorithm> <cmath> <functional> <memory>
                                                        <optional>)
endif()

# Gives the target the precompiled header of its kind (ui or tests) where there is one.
function(trelvo_precompiled target kind)
    if(TARGET precompiled_${kind})
        target_precompile_headers(${target} REUSE_FROM precompiled_${kind})
    endif()
endfunction()

# A library per folder: every .cpp/.h of the folder, linked to the given targets only.
function(trelvo_library name)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(NOT sources)
        # A folder whose code has not landed yet still takes its place in the chain.
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${ARG_LINKS})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    # With GCC its files compile in batches, each batch as one file, so the headers they
    # share are parsed once a batch: names local to a file must differ from those of the
    # other files of its folder. Clang reads them from the precompiled header anyway.
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
    endif()
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
    trelvo_precompiled(${name} ui)
endfunction()

# One test executable per tst_*.cpp in the calling folder; GUI tests run offscreen.
function(trelvo_tests)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    foreach(test ${tests})
        get_filename_component(name ${test} NAME_WE)
        add_executable(${name} ${test})
        target_link_libraries(${name} PRIVATE testsupport Qt6::Test ${ARG_LINKS})
        target_compile_options(${name} PRIVATE -Wall -Wextra)
        trelvo_precompiled(${name} tests)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
    endforeach()
endfunction()

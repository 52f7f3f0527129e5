# The kinds of target this project has. A folder is a target: it takes every source file that lies directly in it.

# nf_add_folders(<folder>...)
function(nf_add_folders)
    foreach(folder ${ARGN})
        add_subdirectory(${folder})
    endforeach()
endfunction()

# nf_add_library(<name> [PUBLIC <dependency>...] [PRIVATE <dependency>...])
function(nf_add_library name)
    file(GLOB sources CONFIGURE_DEPENDS *.cpp *.h)
    add_library(${name} STATIC ${sources})
    set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} ${ARGN})
endfunction()

# nf_add_tests(<name> <dependency>... [WITHOUT_DEADLOCK_DETECTION <gtest filter>]): ctest runs each test of the program
# in a process of its own. The tests that the filter selects run without ThreadSanitizer's deadlock detection (by hand
# too they need TSAN_OPTIONS=detect_deadlocks=0); say why where the filter is given.
function(nf_add_tests name)
    cmake_parse_arguments(ARG "" "WITHOUT_DEADLOCK_DETECTION" "" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS *.cpp *.h)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE nf_test_main ${ARG_UNPARSED_ARGUMENTS})
    set(discovery DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
    if(ARG_WITHOUT_DEADLOCK_DETECTION)
        gtest_discover_tests(${name} ${discovery} TEST_FILTER "-${ARG_WITHOUT_DEADLOCK_DETECTION}"
                             PROPERTIES TIMEOUT 180)
        gtest_discover_tests(${name} ${discovery} TEST_FILTER "${ARG_WITHOUT_DEADLOCK_DETECTION}"
                             PROPERTIES TIMEOUT 180 ENVIRONMENT "TSAN_OPTIONS=detect_deadlocks=0")
    else()
        gtest_discover_tests(${name} ${discovery} PROPERTIES TIMEOUT 180)
    endif()
endfunction()

# nf_add_benchmark(<name>_bench <source> <dependency>...)
function(nf_add_benchmark name source)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE benchmark::benchmark_main ${ARGN})
    add_dependencies(benchmarks ${name})
endfunction()

# nf_compile_replay(<target> <script> [<variable>]): compiles a replay script of the current source folder
# ("<name>.script") into "<name>.replay" in the current binary folder with nf_replay, before the target is built and
# again whenever the script changes. The variable, if given, receives the path of the replay file.
function(nf_compile_replay target script)
    get_filename_component(name ${script} NAME_WE)
    get_filename_component(source ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}.replay)
    add_custom_command(OUTPUT ${output}
        COMMAND nf_replay compile ${source} ${output}
        DEPENDS nf_replay ${source}
        COMMENT "Compiling the replay script ${script}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
    if(ARGC GREATER 2)
        set(${ARGV2} ${output} PARENT_SCOPE)
    endif()
endfunction()

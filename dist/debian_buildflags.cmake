# Debian's compiler and linker flags with every hardening feature it has (stack protector,
# _FORTIFY_SOURCE, RELRO bound at start-up; the compiler makes PIE by default), as a Debian
# package is built with. Asked of dpkg-buildflags rather than written here, so a build gets what
# the Debian release it runs on wants; DEB_*FLAGS_APPEND and the like are honoured as usual.
# They go in front of the build type's own flags, which still choose the optimisation.
# Asked from the source tree: its -ffile-prefix-map then maps the sources, and a build tree
# inside them, to ".", and no folder of the machine is written into the binaries.
find_program(VELMORA_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT VELMORA_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "VELMORA_DEBIAN_BUILDFLAGS needs dpkg-buildflags: install Debian's dpkg-dev (scripts/setup does)")
endif()

function(velmora_debian_flags out)
  set(flags "")
  foreach(kind ${ARGN})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${VELMORA_DPKG_BUILDFLAGS} --get ${kind}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE value
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(APPEND flags " ${value}")
  endforeach()
  string(STRIP "${flags}" flags)
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

velmora_debian_flags(velmora_compile_flags CXXFLAGS CPPFLAGS)
velmora_debian_flags(velmora_c_flags CFLAGS CPPFLAGS)
velmora_debian_flags(velmora_link_flags LDFLAGS)
set(CMAKE_CXX_FLAGS "${velmora_compile_flags} ${CMAKE_CXX_FLAGS}")
# For the C the tests enable later.
set(CMAKE_C_FLAGS "${velmora_c_flags} ${CMAKE_C_FLAGS}")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS "${velmora_link_flags} ${CMAKE_${kind}_LINKER_FLAGS}")
endforeach()
message(STATUS "Debian build flags: ${velmora_compile_flags} | ${velmora_link_flags}")

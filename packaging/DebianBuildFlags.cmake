# Debian's build flags, as dpkg-buildflags gives them to every package of the distribution
# (stack protector, format checks, _FORTIFY_SOURCE, relro and bindnow, a file-prefix map for
# reproducible builds), put in front of the build type's own, so that Release keeps its -O3 and
# the package is built as Debian builds its own. -g is left out: the package's programs are
# stripped, and debug information only slows the build of the tests.
# Left out of Debug builds, where _FORTIFY_SOURCE warns without optimisation.
option(BRIVLO_DPKG_BUILDFLAGS "Build with Debian's flags from dpkg-buildflags, where present" ON)
find_program(BRIVLO_DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags)
if(BRIVLO_DPKG_BUILDFLAGS AND BRIVLO_DPKG_BUILDFLAGS_PROGRAM AND NOT CMAKE_BUILD_TYPE STREQUAL Debug)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
        DEB_CXXFLAGS_MAINT_STRIP=-g ${BRIVLO_DPKG_BUILDFLAGS_PROGRAM} --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE dpkg_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
  endforeach()
  string(STRIP "${dpkg_CPPFLAGS} ${dpkg_CXXFLAGS} ${CMAKE_CXX_FLAGS}" CMAKE_CXX_FLAGS)
  string(STRIP "${dpkg_LDFLAGS} ${CMAKE_EXE_LINKER_FLAGS}" CMAKE_EXE_LINKER_FLAGS)
  string(STRIP "${dpkg_LDFLAGS} ${CMAKE_SHARED_LINKER_FLAGS}" CMAKE_SHARED_LINKER_FLAGS)
  message(STATUS "Debian's build flags: ${dpkg_CPPFLAGS} ${dpkg_CXXFLAGS} ${dpkg_LDFLAGS}")
endif()

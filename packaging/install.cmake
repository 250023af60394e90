# Installation and the Debian package: both programs in bin, the manual page (one page for
# both, the second name a link to it) in section 1, the README and the licence in the
# package's doc folder.
include(GNUInstallDirs)

set(MERIVEX_MAINTAINER "MERIVEX developers <merivex@example.org>"
    CACHE STRING "The Debian package's Maintainer field")
set(MERIVEX_DEBIAN_REVISION 1 CACHE STRING "The Debian revision of the package's version")

# Stripped as Debian strips, with either compiler (see strip.sh); a cross build keeps the
# strip of its toolchain.
if(NOT CMAKE_CROSSCOMPILING)
  set(CMAKE_STRIP ${PROJECT_SOURCE_DIR}/packaging/strip.sh)
endif()

foreach(program merivex-pc merivex-49)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The manual page is compressed and names the README where this installation puts it, so it
# is written at install time, when the prefix is known (cmake --install --prefix, cpack).
find_program(MERIVEX_GZIP gzip REQUIRED)
install(CODE "
  set(merivex_man_source \"${PROJECT_SOURCE_DIR}/man/merivex-pc.1\")
  set(merivex_man_dir \"${CMAKE_INSTALL_MANDIR}/man1\")
  set(merivex_doc_dir \"${CMAKE_INSTALL_DOCDIR}\")
  set(merivex_gzip \"${MERIVEX_GZIP}\")
  set(merivex_version \"${PROJECT_VERSION}\")
  include(\"${PROJECT_SOURCE_DIR}/packaging/install_man_page.cmake\")")

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# copyright in the machine-readable format, the licence text from LICENSE.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE merivex_license)
string(REGEX REPLACE "^MIT License\n\n" "" merivex_license "${merivex_license}")
string(REGEX REPLACE "\n+$" "" merivex_license "${merivex_license}")
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" merivex_holder "${merivex_license}")
set(merivex_holder ${CMAKE_MATCH_1})
string(REGEX REPLACE "^Copyright [^\n]*\n\n" "" merivex_license "${merivex_license}")
string(REPLACE "\n\n" "\n.\n" merivex_license "${merivex_license}")
string(REPLACE "\n" "\n " merivex_license "${merivex_license}")
file(WRITE ${PROJECT_BINARY_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: merivex

Files: *
Copyright: ${merivex_holder}
License: Expat

License: Expat
 ${merivex_license}
")
install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# What only the Debian package carries: its changelog and the lintian override.
set(merivex_debian_files ${PROJECT_BINARY_DIR}/debian)
add_custom_command(OUTPUT ${merivex_debian_files}/changelog.Debian.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${merivex_debian_files}
  COMMAND ${MERIVEX_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/packaging/debian/changelog
          > ${merivex_debian_files}/changelog.Debian.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
add_custom_target(merivex_debian_changelog ALL DEPENDS ${merivex_debian_files}/changelog.Debian.gz)
install(FILES ${merivex_debian_files}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT debian EXCLUDE_FROM_ALL)
set(merivex_overrides
"# Not a package of Debian's own, so there is no bug asking for it to close.
merivex: initial-upload-closes-no-bugs
")
if(MERIVEX_STATIC)
  string(APPEND merivex_overrides
"# Linked statically on purpose: with no shared libraries to load the editor starts faster.
merivex: statically-linked-binary [usr/bin/merivex-49]
merivex: statically-linked-binary [usr/bin/merivex-pc]
")
endif()
file(WRITE ${merivex_debian_files}/lintian-overrides "${merivex_overrides}")
install(FILES ${merivex_debian_files}/lintian-overrides DESTINATION share/lintian/overrides
        RENAME merivex COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME merivex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${MERIVEX_DEBIAN_REVISION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen modal programming editor on an emulated PC")
set(CPACK_PACKAGE_DESCRIPTION "MERIVEX edits program text in a window of 24 rows of 80 columns
below a status line. It is modal: in COMMAND mode single letters are commands,
in INSERT and CHANGE mode typed characters enter the text.
.
Two programs, merivex-pc and merivex-49: the same editor, each running on an
emulated machine of its own inside the terminal.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MERIVEX_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the programs use become Depends: none for the usual static build,
# libc, libstdc++ and libgcc when built with MERIVEX_STATIC=OFF.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Printing to a queue runs lp; without it only --printer FILE prints.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
# One package of everything, the files only it carries included.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified debian)
include(CPack)

if(MERIVEX_TESTS)
  set(merivex_programs)
  foreach(program merivex-pc merivex-49)
    if(TARGET ${program})
      list(APPEND merivex_programs ${program})
    endif()
  endforeach()
  add_test(NAME Install.PutsProgramsManPageAndReadme
    COMMAND ${PROJECT_SOURCE_DIR}/packaging/check_install.sh ${PROJECT_BINARY_DIR} ${PROJECT_VERSION}
            ${merivex_programs})
  add_test(NAME Package.ChangelogNamesTheVersion
    COMMAND grep -q "^merivex (${PROJECT_VERSION}-${MERIVEX_DEBIAN_REVISION})"
            ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
  # The package of a sanitizer build is no package to ship.
  if(NOT MERIVEX_SANITIZE)
    add_test(NAME Package.PassesLintian
      COMMAND ${PROJECT_SOURCE_DIR}/packaging/check_package.sh ${PROJECT_BINARY_DIR})
    set_tests_properties(Package.PassesLintian PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
  endif()
endif()

# Installation and the Debian package: both programs in bin, the manual page (one page for
# both, the second name a link to it) in section 1, the README in the package's doc folder.
include(GNUInstallDirs)

foreach(program merivex-pc merivex-49)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

set(merivex_man_dir ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/man/merivex-pc.1 DESTINATION ${merivex_man_dir})
# merivex-49 shares the page through a ".so" include, which man follows.
file(WRITE ${PROJECT_BINARY_DIR}/merivex-49.1 ".so man1/merivex-pc.1\n")
install(FILES ${PROJECT_BINARY_DIR}/merivex-49.1 DESTINATION ${merivex_man_dir})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME merivex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen modal programming editor on an emulated PC")
set(CPACK_PACKAGE_DESCRIPTION
    "Two programs, merivex-pc and merivex-49: the same editor, each running on an emulated machine inside the terminal.")
set(CPACK_PACKAGE_CONTACT "MERIVEX developers <merivex@localhost>")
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
include(CPack)

if(MERIVEX_TESTS)
  set(merivex_programs)
  foreach(program merivex-pc merivex-49)
    if(TARGET ${program})
      list(APPEND merivex_programs ${program})
    endif()
  endforeach()
  add_test(NAME Install.PutsProgramsManPageAndReadme
    COMMAND ${PROJECT_SOURCE_DIR}/packaging/check_install.sh ${PROJECT_BINARY_DIR} ${merivex_programs})
endif()

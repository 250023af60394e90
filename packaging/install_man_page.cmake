# Run by `cmake --install` and cpack: installs the manual page, compressed, with the README's
# folder as this installation has it, and merivex-49's page as a link to it.
# In: merivex_man_source, merivex_man_dir, merivex_doc_dir, merivex_gzip, merivex_version.
set(doc_dir ${merivex_doc_dir})
if(NOT IS_ABSOLUTE ${doc_dir})
  set(doc_dir ${CMAKE_INSTALL_PREFIX}/${doc_dir})
endif()
file(READ ${merivex_man_source} page)
string(REPLACE "/usr/share/doc/merivex/" "${doc_dir}/" page "${page}")
string(REGEX REPLACE "\"MERIVEX [0-9.]+\"" "\"MERIVEX ${merivex_version}\"" page "${page}")

# A folder of its own: installations may run at the same time (the tests install twice).
execute_process(COMMAND mktemp -d OUTPUT_VARIABLE staging OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${staging}/merivex-pc.1 "${page}")
execute_process(COMMAND ${merivex_gzip} -9n ${staging}/merivex-pc.1 COMMAND_ERROR_IS_FATAL ANY)
file(CREATE_LINK merivex-pc.1.gz ${staging}/merivex-49.1.gz SYMBOLIC)
file(INSTALL ${staging}/merivex-pc.1.gz ${staging}/merivex-49.1.gz
     DESTINATION ${CMAKE_INSTALL_PREFIX}/${merivex_man_dir}
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(REMOVE_RECURSE ${staging})

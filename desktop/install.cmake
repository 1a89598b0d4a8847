# SPDX-License-Identifier: MIT
# cmake --install and cpack: the programs (zuv-qt, which only zuv runs, under libexec), the
# man pages, shell completions, the diagram file type, and with talvex its desktop entry,
# icon, AppStream metadata and templates. The system's packaging refreshes the desktop and
# MIME caches; for a prefix of one's own, update-mime-database PREFIX/share/mime does.
set(ZUV_ZSH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions CACHE STRING
  "Where the zsh completion goes, below the prefix")
set(ZUV_APPSTREAM_ID org.example.talvex)
set(ZUV_QT_PATH ${CMAKE_INSTALL_FULL_LIBEXECDIR}/zuv/zuv-qt)

install(TARGETS zuv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET zuv-qt)
  install(TARGETS zuv-qt RUNTIME DESTINATION ${ZUV_LIBEXEC_SUBDIR})
endif()

# The man pages carry the version; they are installed compressed, as distributions ship them.
set(ZUV_MAN_PAGES zuv)
if(TARGET talvex)
  list(APPEND ZUV_MAN_PAGES talvex)
endif()
set(ZUV_MAN_ARCHIVES)
foreach(page ${ZUV_MAN_PAGES})
  configure_file(${CMAKE_SOURCE_DIR}/desktop/${page}.1.in ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.1.gz
    COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/man/${page}.1
    DEPENDS ${CMAKE_BINARY_DIR}/man/${page}.1 VERBATIM)
  list(APPEND ZUV_MAN_ARCHIVES ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
endforeach()
add_custom_target(zuv_man_pages ALL DEPENDS ${ZUV_MAN_ARCHIVES})
install(FILES ${ZUV_MAN_ARCHIVES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${CMAKE_SOURCE_DIR}/desktop/completions/zuv.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME zuv)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/completions/_zuv DESTINATION ${ZUV_ZSH_COMPLETION_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/desktop/completions/zuv.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/talvex-zuv.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

if(TARGET talvex)
  install(TARGETS talvex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/talvex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/app/resources/talvex.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # The manual Help opens, and the translations talvex loads.
  install(FILES ${ZUV_MANUAL} DESTINATION ${CMAKE_INSTALL_DOCDIR})
  if(ZUV_QM_FILES)
    install(FILES ${ZUV_QM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/talvex/translations)
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/desktop/talvex.metainfo.xml.in
    ${CMAKE_BINARY_DIR}/desktop/${ZUV_APPSTREAM_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/desktop/${ZUV_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  # The manual Help opens, and the translations found at start-up.
  install(FILES ${ZUV_MANUAL} DESTINATION ${CMAKE_INSTALL_DOCDIR})
  if(ZUV_QM_FILES)
    install(FILES ${ZUV_QM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/talvex/translations)
  endif()
endif()

# The licence, the changes and, for the package, the Debian copyright and changelog files.
set(ZUV_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/zuv)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${ZUV_DOC_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/desktop/copyright DESTINATION ${ZUV_DOC_DIR})
execute_process(COMMAND date -u -R -d "${ZUV_RELEASE_DATE} 12:00" OUTPUT_VARIABLE ZUV_RELEASE_TIME
  OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${CMAKE_SOURCE_DIR}/desktop/debian-changelog.in ${CMAKE_BINARY_DIR}/desktop/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/desktop/changelog.gz
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/desktop/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/desktop/changelog VERBATIM)
add_custom_target(zuv_package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/desktop/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/desktop/changelog.gz DESTINATION ${ZUV_DOC_DIR})

# cpack -G DEB: one package with both programs; dpkg-shlibdeps finds the libraries' packages.
set(CPACK_PACKAGE_NAME zuv)
set(CPACK_PACKAGE_VENDOR "The ZUV editor authors")
set(CPACK_PACKAGE_CONTACT "The ZUV editor authors <zuv@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "diagram editor and C code generator for the ZUV design language")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION_SUMMARY ${CPACK_PACKAGE_DESCRIPTION_SUMMARY})
# The synopsis above, then the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "ZUV is a visual design language for small embedded C programs. talvex is
its desktop diagram editor; zuv is the command-line tool on the same core:
it checks, lints, lists, renders and generates C source from .zuv diagrams,
for scripts and continuous integration.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

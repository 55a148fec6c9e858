# What `cmake --install` puts where, and the packages CPack makes from it: on Linux a
# Debian package with the menu entry, the icons and the AppStream data; on Windows a zip
# with the exe, its console companion and a read-me, and beside it an MSI made by wixl.

set(CPACK_PACKAGE_NAME foldersweep)
set(CPACK_PACKAGE_VENDOR "The FolderSweep developers")
set(CPACK_PACKAGE_CONTACT "The FolderSweep developers <maintainers@foldersweep.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "delete junk files from one folder")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_STRIP_FILES ON)
set(CPACK_THREADS 0)

if(WIN32)
  # The programs the zip and the installer carry, by target: a program added to the
  # Windows build is added here, once, for both.
  set(FOLDERSWEEP_WINDOWS_PROGRAMS foldersweep foldersweep_console)
  install(TARGETS ${FOLDERSWEEP_WINDOWS_PROGRAMS} RUNTIME DESTINATION .)
  # Notepad reads a UTF-8 file as UTF-8 only with its byte order mark, which the
  # template keeps; and it wants Windows line ends.
  configure_file(packaging/windows/README.txt.in "${CMAKE_BINARY_DIR}/README.txt" @ONLY
                 NEWLINE_STYLE CRLF)
  install(FILES "${CMAKE_BINARY_DIR}/README.txt" DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "foldersweep-${PROJECT_VERSION}-win32")
  # "Extract all" makes the folder already; a folder inside it would be one too many.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  include(cmake/WindowsInstaller.cmake)
elseif(FOLDERSWEEP_QT)
  include(GNUInstallDirs)
  install(TARGETS foldersweep RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  install(FILES packaging/linux/foldersweep.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  foreach(size 16 32 48 64)
    install(FILES "assets/foldersweep-${size}.png" RENAME foldersweep.png
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
  endforeach()
  install(FILES assets/foldersweep.svg DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
  configure_file(packaging/linux/io.github.foldersweep.metainfo.xml.in
                 "${CMAKE_BINARY_DIR}/io.github.foldersweep.metainfo.xml" @ONLY)
  install(FILES "${CMAKE_BINARY_DIR}/io.github.foldersweep.metainfo.xml"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

  # The manual page and the change log go compressed, without a time stamp in the gzip
  # header, so that the same sources make the same package.
  find_program(GZIP gzip REQUIRED)
  foreach(file foldersweep.1 changelog)
    add_custom_command(
      OUTPUT "${CMAKE_BINARY_DIR}/${file}.gz"
      COMMAND "${GZIP}" -9 -n -c "${PROJECT_SOURCE_DIR}/packaging/linux/${file}" > "${CMAKE_BINARY_DIR}/${file}.gz"
      DEPENDS "${PROJECT_SOURCE_DIR}/packaging/linux/${file}")
  endforeach()
  add_custom_target(foldersweep_docs ALL DEPENDS "${CMAKE_BINARY_DIR}/foldersweep.1.gz"
                                                 "${CMAKE_BINARY_DIR}/changelog.gz")
  install(FILES "${CMAKE_BINARY_DIR}/foldersweep.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  install(FILES packaging/linux/copyright "${CMAKE_BINARY_DIR}/changelog.gz"
          DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/foldersweep")
  # A systemd user service and timer for an unattended clean, as examples: nothing is
  # enabled by installing the package.
  install(FILES packaging/linux/examples/foldersweep-downloads.service
                packaging/linux/examples/foldersweep-downloads.timer
          DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/foldersweep/examples")

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${FOLDERSWEEP_ADDRESS_1}")
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "FolderSweep removes junk files from one folder: every file in it, or only
the checked junk types (.tmp, .bak, .log, .ckh, .old, .gid, ._mp and files
without a suffix). Direct deletion is fast; visual deletion lists the files
with their suffix and size, then deletes them row by row with a progress bar
and a status for each row. The window shows how many files were deleted and
the space freed.")
  # The libraries it needs come from the binary itself; the window's Chinese captions
  # want a font that has them.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # On a Wayland desktop the window is native with Qt's Wayland platform; without it Qt
  # falls back to XWayland, which works, so it is recommended (apt installs it by
  # default) and not required (an X11 desktop or the command line need none of it). Qt's
  # own translations give the folder dialog's OK and Cancel in Chinese.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk, qt6-wayland, qt6-translations-l10n")
endif()

include(CPack)

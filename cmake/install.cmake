# Installing Tavistra (cmake --install) and packaging it as a .deb (make package).
#
# The executables go to bin/, the program folder's files to share/tavistra/ (found there from
# bin/../share/tavistra), and the desktop's own files to their standard places.

set(CMAKE_INSTALL_DOCDIR share/doc/tavistra) # the package's name, not the project's
include(GNUInstallDirs)

set(TAVISTRA_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/resources/desktop)
set(TAVISTRA_ICON_DIR ${CMAKE_SOURCE_DIR}/resources/icons/hicolor)

install(TARGETS tavistra tavistra-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/Templates ${CMAKE_SOURCE_DIR}/resources/Images
                  ${CMAKE_SOURCE_DIR}/resources/dict
                  ${CMAKE_SOURCE_DIR}/resources/help
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tavistra)
install(FILES ${TAVISTRA_DESKTOP_DIR}/tavistra.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TAVISTRA_DESKTOP_DIR}/com.orlenwick.tavistra.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${TAVISTRA_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# Manual pages and the package's changelog are installed compressed, as the system keeps them.
set(TAVISTRA_COMPRESSED_DIR ${CMAKE_BINARY_DIR}/compressed)
set(TAVISTRA_COMPRESSED)
foreach(source tavistra.1 tavistra-cli.1 changelog)
    set(target ${TAVISTRA_COMPRESSED_DIR}/${source}.gz)
    add_custom_command(OUTPUT ${target}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVISTRA_COMPRESSED_DIR}
        COMMAND gzip -9 -n -c ${TAVISTRA_DESKTOP_DIR}/${source} > ${target}
        DEPENDS ${TAVISTRA_DESKTOP_DIR}/${source} VERBATIM)
    list(APPEND TAVISTRA_COMPRESSED ${target})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${TAVISTRA_COMPRESSED})
install(FILES ${TAVISTRA_COMPRESSED_DIR}/tavistra.1.gz ${TAVISTRA_COMPRESSED_DIR}/tavistra-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TAVISTRA_COMPRESSED_DIR}/changelog.gz ${TAVISTRA_DESKTOP_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ---- the Debian package ----------------------------------------------------------------------------

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavistra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Orlenwick)
set(CPACK_PACKAGE_CONTACT "Orlenwick <tavistra@orlenwick.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "home inspection reports from booking to the finished report")
# CPack puts the summary first; this is the long description below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tavistra keeps the booked inspections, walks the inspector through a house\n"
    "section by section with prepared narratives, photos and sketches, and creates\n"
    "the finished report for the client as web pages, an RTF document or a PDF.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.orlenwick.com/tavistra/)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries' packages come from dpkg-shlibdeps; these are run as programs or loaded by Qt.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "hunspell-en-us, xdg-utils, qt6-qpa-plugins")
# Fonts for the PDF report: Latin and Chinese, Japanese and Korean names and texts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xorriso, qt6-image-formats-plugins, fonts-dejavu-core, fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

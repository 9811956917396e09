# What a Debian package of ZazizoZED installs besides the utility itself (app/ installs that to
# bin/) and its support probe (probe/, also to bin/), and how CPack builds the package:
#   cmake --preset release && cmake --build --preset release
#   cpack --config build/release/CPackConfig.cmake -G DEB -B build/release/deb
#
#   /usr/bin/ZazizoZED, /usr/bin/zazizozed          the utility, and its lower-case command
#   /usr/bin/zazizozed-probe                        the support probe (probe/ installs it)
#   /usr/lib/udev/rules.d/70-zazizozed-usblp.rules  printer access for the user at the seat
#   /usr/share/applications/zazizozed.desktop       menu entry
#   /usr/share/icons/hicolor/scalable/apps/zazizozed.svg
#
# The udev rule is installed relative to the prefix: udev reads /usr/lib/udev/rules.d (the
# package's prefix) and /usr/local/lib/udev/rules.d (a plain `cmake --install`) alike.

install(FILES "${PROJECT_SOURCE_DIR}/platform/linux/70-zazizozed-usblp.rules"
        DESTINATION lib/udev/rules.d)
install(FILES "${PROJECT_SOURCE_DIR}/packaging/zazizozed.desktop" DESTINATION share/applications)
# The window icon of the utility is the menu icon too.
install(FILES "${PROJECT_SOURCE_DIR}/ui/images/WindowIcon.svg"
        DESTINATION share/icons/hicolor/scalable/apps RENAME zazizozed.svg)
install(PROGRAMS "${PROJECT_SOURCE_DIR}/packaging/zazizozed" DESTINATION bin)

set(CPACK_PACKAGE_NAME zazizozed)
set(CPACK_PACKAGE_VENDOR "ZazizoZED")
set(CPACK_PACKAGE_CONTACT "ZazizoZED maintainers <zazizozed@localhost>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Firmware download utility for ${FDU_PRODUCT_NAME} USB label printers")
set(CPACK_PACKAGE_DESCRIPTION
    "Installs the firmware package built into this utility on the USB printer-class label \
printers of the ${FDU_PRODUCT_NAME} that the operator selects. Ships a udev rule that gives the \
user at the seat access to USB printers (/dev/usb/lp*), so the utility needs no root rights.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt 6 and libudev runtime packages, from the libraries the utility links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "udev")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${PROJECT_SOURCE_DIR}/packaging/postinst;${PROJECT_SOURCE_DIR}/packaging/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# The package built from this tree, unpacked into a scratch root and its utility started there.
if(ZZ_BUILD_TESTS)
    add_test(NAME packaging_deb
             COMMAND "${PROJECT_SOURCE_DIR}/packaging/check_deb.sh" "${CMAKE_BINARY_DIR}"
                     "${CMAKE_BINARY_DIR}/packaging/check")
    set_tests_properties(packaging_deb PROPERTIES LABELS packaging TIMEOUT 600)
endif()

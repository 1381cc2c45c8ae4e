# The Debian package: `cpack -G DEB` in the build folder makes
# lgbtranslate_<version>_<arch>.deb of everything that `cmake --install` puts
# in place. Its dependencies are read off the libraries that the programs link
# (dpkg-shlibdeps), not listed by hand. The menu, file type, icon, AppStream
# and manual page caches are refreshed by the dpkg triggers of the packages
# that own them, so the package needs no scripts of its own.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lgbtranslate)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${LGB_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "translation editor for .lgb language files")
set(CPACK_PACKAGE_DESCRIPTION
"A desktop editor for the binary user-interface language files (.lgb) of a
mail client. It opens an original language file and a destination file, shows
every item in a table of section, item, source text and translation, and saves
a byte-exact language file back.
The command-line tool lgbtool dumps, merges and counts language files with the
same code.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its platform plugins at run time instead of linking them, so
# dpkg-shlibdeps cannot see them; without one the window cannot open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LGB_HOMEPAGE})

include(CPack)

# What an installed game carries besides the executable and its module (those
# are installed in app/): the content, a desktop menu entry, icons, AppStream
# data, a manual page, the copyright and changelog; and how CPack turns the
# install into a Debian package (`make package`).

set(HB_APP_ID com.hoofbeat.game)  # desktop entry, icon and AppStream id alike
set(HB_ICON_SIZES 48 64 128 256)
set(HB_PACKAGE_MAINTAINER "Hoofbeat maintainers <maintainers@hoofbeat.invalid>" CACHE STRING
    "Maintainer of the Debian package: name <address>")
set(HB_PROJECT_LICENSE "LicenseRef-proprietary" CACHE STRING "The game's licence, as an SPDX expression")
set(HB_RELEASE_DATE 2027-01-03)  # of PROJECT_VERSION; the changelog's entry carries the same day

find_program(HB_PYTHON python3 REQUIRED)
find_program(HB_GZIP gzip REQUIRED)
set(pkg_src ${PROJECT_SOURCE_DIR}/packaging)
set(pkg_out ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${pkg_out})

# The changelog's newest entry is the version being packaged: a version bump
# that forgets it stops here rather than shipping a package lintian rejects.
file(STRINGS ${pkg_src}/changelog hb_changelog_head LIMIT_COUNT 1)
if(NOT hb_changelog_head MATCHES "^hoofbeat \\(${PROJECT_VERSION}-([0-9]+)\\) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry is not version ${PROJECT_VERSION}-N: ${hb_changelog_head}")
endif()
set(HB_DEBIAN_RELEASE ${CMAKE_MATCH_1})

set(HB_DESKTOP_EXEC ${CMAKE_INSTALL_FULL_BINDIR}/hoofbeat)
configure_file(${pkg_src}/${HB_APP_ID}.desktop.in ${pkg_out}/${HB_APP_ID}.desktop @ONLY)
configure_file(${pkg_src}/${HB_APP_ID}.metainfo.xml.in ${pkg_out}/${HB_APP_ID}.metainfo.xml @ONLY)
configure_file(${pkg_src}/changelog ${pkg_out}/changelog @ONLY)
configure_file(${pkg_src}/copyright ${pkg_out}/copyright @ONLY)

set(icon_args)
set(icon_files)
foreach(size ${HB_ICON_SIZES})
  list(APPEND icon_args ${size} ${pkg_out}/icon-${size}.png)
  list(APPEND icon_files ${pkg_out}/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${HB_PYTHON} ${pkg_src}/make-icon.py ${icon_args}
  DEPENDS ${pkg_src}/make-icon.py
  COMMENT "Drawing the game's icon")

# The manual page is the built game's own --help, with the build folder's
# content path read as the installed one.
add_custom_command(OUTPUT ${pkg_out}/hoofbeat.6.gz
  COMMAND ${HB_PYTHON} ${pkg_src}/make-manpage.py $<TARGET_FILE:hoofbeat> ${pkg_out}/hoofbeat.6
          --version ${PROJECT_VERSION} --content ${HB_INSTALL_FULL_CONTENTDIR}
          --replace ${PROJECT_SOURCE_DIR}/content=${HB_INSTALL_FULL_CONTENTDIR}
  COMMAND ${HB_GZIP} -9nf ${pkg_out}/hoofbeat.6
  DEPENDS hoofbeat ${pkg_src}/make-manpage.py
  COMMENT "Writing the manual page from hoofbeat --help")

add_custom_command(OUTPUT ${pkg_out}/changelog.Debian.gz
  COMMAND ${HB_GZIP} -9nc ${pkg_out}/changelog > ${pkg_out}/changelog.Debian.gz
  DEPENDS ${pkg_out}/changelog)

add_custom_target(hb_install_files ALL
  DEPENDS ${icon_files} ${pkg_out}/hoofbeat.6.gz ${pkg_out}/changelog.Debian.gz)

set(hb_data_perms OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${HB_INSTALL_CONTENTDIR}
  FILE_PERMISSIONS ${hb_data_perms}
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(FILES ${pkg_out}/${HB_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  PERMISSIONS ${hb_data_perms})
install(FILES ${pkg_out}/${HB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
  PERMISSIONS ${hb_data_perms})
foreach(size ${HB_ICON_SIZES})
  install(FILES ${pkg_out}/icon-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${HB_APP_ID}.png PERMISSIONS ${hb_data_perms})
endforeach()
install(FILES ${pkg_out}/hoofbeat.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 PERMISSIONS ${hb_data_perms})
install(FILES ${pkg_out}/copyright ${pkg_out}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
  PERMISSIONS ${hb_data_perms})

# The Debian package: built from this install, its dependencies found by
# dpkg-shlibdeps from what the binaries link, the binaries stripped and their
# debug information moved to a -dbgsym package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hoofbeat)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Hoofbeat developers")
set(CPACK_PACKAGE_CONTACT ${HB_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "third-person horse game of missions")
# The summary above is its first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Steer a horse through fifteen numbered missions: pick up a cart and bring
it home, collect health and wood, find your mate, rescue a trapped friend
and wear down the wolves, under time limits, objectives and cutscenes.
Won missions pay cash and unlock the next level; cash buys horses in the
character shop. Plays with mouse and keyboard, a gamepad or touch.")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${HB_DEBIAN_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${HB_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Text looks best in DejaVu; without it the game draws its built-in font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_THREADS 0)
include(CPack)

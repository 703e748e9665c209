# Where `cmake --install` (and `make install`, `make package`) put the game,
# as GNUInstallDirs lays out a prefix. The executable finds the rest relative
# to its own folder, so a staged (DESTDIR) or moved prefix still works.
include(GNUInstallDirs)

set(HB_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/hoofbeat)  # the windowed module, private to the game
set(HB_INSTALL_DATAROOT ${CMAKE_INSTALL_DATADIR}/hoofbeat)
set(HB_INSTALL_CONTENTDIR ${HB_INSTALL_DATAROOT}/content)
foreach(dir MODULEDIR CONTENTDIR)
  if(IS_ABSOLUTE ${HB_INSTALL_${dir}})
    set(HB_INSTALL_FULL_${dir} ${HB_INSTALL_${dir}})
  else()
    set(HB_INSTALL_FULL_${dir} ${CMAKE_INSTALL_PREFIX}/${HB_INSTALL_${dir}})
  endif()
endforeach()

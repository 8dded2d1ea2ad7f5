# Copies the program's resource folders into the program folder (run at build time).
file(MAKE_DIRECTORY ${BIN}/images/icons ${BIN}/images/theme ${BIN}/images/reports ${BIN}/fonts ${BIN}/lang)
file(COPY ${SRC}/images/ DESTINATION ${BIN}/images)

# Icons the program uses, taken from the icon package when it is there; a missing icon is no error.
file(STRINGS ${SRC}/icons.txt icon_names)
foreach(name ${icon_names})
  if(EXISTS ${ICONS}/${name}.svg)
    file(COPY ${ICONS}/${name}.svg DESTINATION ${BIN}/images/icons)
  endif()
endforeach()

foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(EXISTS /usr/share/fonts/truetype/dejavu/${font})
    file(COPY /usr/share/fonts/truetype/dejavu/${font} DESTINATION ${BIN}/fonts)
  endif()
endforeach()
foreach(font LiberationSans-Regular.ttf LiberationSans-Bold.ttf)
  if(EXISTS /usr/share/fonts/truetype/liberation/${font})
    file(COPY /usr/share/fonts/truetype/liberation/${font} DESTINATION ${BIN}/fonts)
  endif()
endforeach()

if(QTBASE_QM AND EXISTS ${QTBASE_QM})
  file(COPY ${QTBASE_QM} DESTINATION ${BIN}/lang)
endif()

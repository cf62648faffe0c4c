# The form's print template, compressed with zlib at build time and embedded
# with both sizes taken from the text itself.
set(Q71_DRUCKVORLAGE ${CMAKE_CURRENT_LIST_DIR}/2023_q71.xml)
set(Q71_DRUCKVORLAGE_HEADER ${PROJECT_BINARY_DIR}/include/comp/tavooxa2/print/EingebetteteDruckvorlage.h)
set(Q71_DRUCKVORLAGE_SOURCE ${PROJECT_BINARY_DIR}/generated-src/comp/tavooxa2/print/EingebetteteDruckvorlage.cpp)
add_custom_command(
  OUTPUT ${Q71_DRUCKVORLAGE_HEADER} ${Q71_DRUCKVORLAGE_SOURCE}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/embed/embed_zlib.py
          --namespace tavo::oxa2 --prefix kDruckvorlage
          --header ${Q71_DRUCKVORLAGE_HEADER} --source ${Q71_DRUCKVORLAGE_SOURCE}
          --include comp/tavooxa2/print/EingebetteteDruckvorlage.h
          2023_q71.xml=${Q71_DRUCKVORLAGE}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/embed/embed_zlib.py ${Q71_DRUCKVORLAGE}
  COMMENT "Embedding the compressed print template"
  VERBATIM)
target_sources(tavooxa2 PRIVATE ${Q71_DRUCKVORLAGE_HEADER} ${Q71_DRUCKVORLAGE_SOURCE})

# The host's base schemas, embedded in the host library the same way plug-ins
# embed theirs.
set(Q71_BASE_SCHEMA_DIR ${CMAKE_CURRENT_LIST_DIR})
set(Q71_BASE_SCHEMA_HEADER ${PROJECT_BINARY_DIR}/include/host/EmbeddedBaseSchemas.h)
set(Q71_BASE_SCHEMA_SOURCE ${PROJECT_BINARY_DIR}/generated-src/host/EmbeddedBaseSchemas.cpp)
add_custom_command(
  OUTPUT ${Q71_BASE_SCHEMA_HEADER} ${Q71_BASE_SCHEMA_SOURCE}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/embed/embed_zlib.py
          --namespace tavo::host --prefix kBasisSchema
          --header ${Q71_BASE_SCHEMA_HEADER} --source ${Q71_BASE_SCHEMA_SOURCE}
          --include host/EmbeddedBaseSchemas.h
          th000011_extern.xsd=${Q71_BASE_SCHEMA_DIR}/th000011_extern.xsd
          ndh000011.xsd=${Q71_BASE_SCHEMA_DIR}/ndh000011.xsd
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/embed/embed_zlib.py ${Q71_BASE_SCHEMA_DIR}/th000011_extern.xsd
          ${Q71_BASE_SCHEMA_DIR}/ndh000011.xsd
  COMMENT "Embedding the host's base schemas"
  VERBATIM)
target_sources(tavohost PRIVATE ${Q71_BASE_SCHEMA_HEADER} ${Q71_BASE_SCHEMA_SOURCE})
target_include_directories(tavohost PUBLIC ${PROJECT_BINARY_DIR}/include)
target_link_libraries(tavohost PUBLIC ZLIB::ZLIB)

# The three schemas the schema resolver hands to the host: the transfer envelope
# and the payload wrapper are kept here as sources, the declaration schema is
# generated from the form definition. All three are compressed with zlib at
# build time and embedded with sizes taken from the texts themselves.
set(Q71_SCHEMA_SRC_DIR ${CMAKE_CURRENT_LIST_DIR})
set(Q71_SCHEMA_OUT_DIR ${PROJECT_BINARY_DIR}/schemas)
set(Q71_FORM_DIR ${PROJECT_SOURCE_DIR}/generated/tavo_q71_2023/form)
set(Q71_DECLARATION_SCHEMA ${Q71_SCHEMA_OUT_DIR}/Q71-2023.xsd)
set(Q71_SCHEMA_HEADER ${PROJECT_BINARY_DIR}/include/comp/tavooxa2/EmbeddedSchemas.h)
set(Q71_SCHEMA_SOURCE ${PROJECT_BINARY_DIR}/generated-src/comp/tavooxa2/EmbeddedSchemas.cpp)
# The tables the schema is made of; the rules do not shape it.
set(Q71_FORM_FILES ${Q71_FORM_DIR}/application.txt ${Q71_FORM_DIR}/containers.txt ${Q71_FORM_DIR}/formats.txt
    ${Q71_FORM_DIR}/fields.txt ${Q71_FORM_DIR}/characters.txt)
file(GLOB_RECURSE Q71_FORMGEN_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/formgen/*.py)

add_custom_command(
  OUTPUT ${Q71_DECLARATION_SCHEMA}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/schemas/gen_declaration_schema.py
          ${Q71_FORM_DIR} ${Q71_DECLARATION_SCHEMA}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/schemas/gen_declaration_schema.py
          ${PROJECT_SOURCE_DIR}/tools/schemas/declaration_schema.py ${Q71_FORM_FILES} ${Q71_FORMGEN_FILES}
  COMMENT "Generating the declaration schema Q71-2023.xsd"
  VERBATIM)

# The order of the names is the order of registration.
add_custom_command(
  OUTPUT ${Q71_SCHEMA_HEADER} ${Q71_SCHEMA_SOURCE}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/embed/embed_zlib.py
          --namespace tavo::oxa2 --prefix kSchema
          --header ${Q71_SCHEMA_HEADER} --source ${Q71_SCHEMA_SOURCE}
          --include comp/tavooxa2/EmbeddedSchemas.h
          korvel11_Q71_2023_extern.xsd=${Q71_SCHEMA_SRC_DIR}/korvel11_Q71_2023_extern.xsd
          Q71-2023.xsd=${Q71_DECLARATION_SCHEMA}
          Q71-2023-Nutzdaten.xsd=${Q71_SCHEMA_SRC_DIR}/Q71-2023-Nutzdaten.xsd
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/embed/embed_zlib.py ${Q71_DECLARATION_SCHEMA}
          ${Q71_SCHEMA_SRC_DIR}/korvel11_Q71_2023_extern.xsd ${Q71_SCHEMA_SRC_DIR}/Q71-2023-Nutzdaten.xsd
  COMMENT "Embedding the compressed schemas"
  VERBATIM)
target_sources(tavooxa2 PRIVATE ${Q71_SCHEMA_HEADER} ${Q71_SCHEMA_SOURCE})

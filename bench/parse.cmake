# Parsing to a DOM and serializing, over a generated 20 MB structure-like
# document and a flat one, beside libxml2 (building its tree), pugixml
# (building its tree) and expat (events only) parsing the same bytes. The
# peers are linked into this benchmark only (Debian libxml2-dev,
# libpugixml-dev, libexpat1-dev).
find_package(LibXml2)
find_package(EXPAT)
find_package(pugixml QUIET)
vek_add_bench(bench_parse SOURCES bench_parse.cpp LIBS vek_xml)
if(LibXml2_FOUND)
  target_link_libraries(bench_parse PRIVATE LibXml2::LibXml2)
  target_compile_definitions(bench_parse PRIVATE VEK_HAVE_LIBXML2=1)
endif()
if(pugixml_FOUND)
  target_link_libraries(bench_parse PRIVATE pugixml::pugixml)
  target_compile_definitions(bench_parse PRIVATE VEK_HAVE_PUGIXML=1)
endif()
if(EXPAT_FOUND)
  target_link_libraries(bench_parse PRIVATE EXPAT::EXPAT)
  target_compile_definitions(bench_parse PRIVATE VEK_HAVE_EXPAT=1)
endif()
# The many-files case reads the real TEI sample beside the checkout when it is there.
target_compile_definitions(bench_parse PRIVATE
  VEK_TEI_SAMPLE_DIR="${PROJECT_SOURCE_DIR}/../shared/corpora/latin-sample/data")

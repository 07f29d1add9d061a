# The whole standard read of a file (parse, prepare the schema, validate,
# rebuild with namespaces) beside libxml2's validating parse of the same
# bytes. libxml2 is linked into this benchmark only.
find_package(LibXml2)
if(LibXml2_FOUND)
  vek_add_bench(bench_validate SOURCES bench_validate.cpp LIBS vek_xml LibXml2::LibXml2)
  target_compile_definitions(bench_validate PRIVATE VEK_HAVE_LIBXML2=1)
else()
  vek_add_bench(bench_validate SOURCES bench_validate.cpp LIBS vek_xml)
endif()
target_compile_definitions(bench_validate PRIVATE
  VEK_TEI_SAMPLE_DIR="${PROJECT_SOURCE_DIR}/../shared/corpora/latin-sample/data")

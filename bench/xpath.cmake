# The XPath subset: a citation level of a generated 5 MB edition beside one
# plain walk over the document.
vek_add_bench(bench_xpath SOURCES bench_xpath.cpp LIBS vek_xml)
target_include_directories(bench_xpath PRIVATE ${PROJECT_SOURCE_DIR})

# The object model: building, walking and freeing large trees.
vek_add_bench(bench_dom SOURCES bench_dom.cpp heap_counter.cpp LIBS vek_xml)
target_include_directories(bench_dom PRIVATE ${PROJECT_SOURCE_DIR})

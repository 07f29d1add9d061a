# The object model: building, walking and freeing large trees.
vek_add_bench(bench_dom SOURCES bench_dom.cpp LIBS vek_xml)

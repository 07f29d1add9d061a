# Find in structures: queries over 20 open documents of 10,000 items each,
# and the cost of keeping the index in step with an edit.
vek_add_bench(bench_search SOURCES bench_search.cpp structure_document_generator.cpp
  LIBS vek_structure_search vek_structure_model)
target_include_directories(bench_search PRIVATE ${PROJECT_SOURCE_DIR})

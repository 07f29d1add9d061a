# Input and output sources: decoding with line ends and positions, and
# encoding through the output buffer.
vek_add_bench(bench_sources SOURCES bench_sources.cpp LIBS vek_xml)

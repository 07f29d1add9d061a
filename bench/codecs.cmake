# Character conversions: UTF-8 encoding and the single-byte codecs.
vek_add_bench(bench_codecs SOURCES bench_codecs.cpp LIBS vek_unicode)

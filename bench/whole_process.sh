#!/usr/bin/env bash
# Whole processes side by side: `vekxml valid` against `xmllint --noout --valid`
# on the generated structure documents of bench_validate, alternating runs.
# Prints the mean wall time of each, the ratio (ours over the peer's) and the
# peak resident memory per input byte, with and without the resident size
# of the process on a tiny file. Then, when the TEI sample is there, the
# namespace-aware well-formed read (`vekxml wf --namespaces`) against
# `xmllint --noout`: a batch of the sample's files copied COPIES times in one
# process each side, and one file of about 3.5 MB made of the largest file
# with its body repeated.
#   bench/whole_process.sh BUILD_DIR [MEGABYTES...] (default 20 100; RUNS=5,
#   COPIES=8, TEI_SAMPLE=folder of the sample's data)
set -euo pipefail
build=${1:?build directory}
shift
sizes=("$@")
[ $# -eq 0 ] && sizes=(20 100)
runs=${RUNS:-5}
vekxml=$build/bin/vekxml
generator=$build/bench/bench_validate
command -v xmllint > /dev/null || { echo "xmllint not found (Debian libxml2-utils)"; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time not found (Debian time)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Seconds and peak kilobytes of one run.
measure() { /usr/bin/time -f '%e %M' "$@" 2>&1 > /dev/null | tail -1; }

printf '<?xml version="1.0"?>\n<!DOCTYPE a [<!ELEMENT a EMPTY>]>\n<a/>\n' > "$work/tiny.xml"
# Mean wall seconds of both commands over the runs, alternating, and their ratio.
pair() {
  local label=$1 ours=$2 theirs=$3 vt=0 pt=0 s kb
  for ((i = 0; i < runs; ++i)); do
    read -r s kb <<< "$(measure sh -c "$ours")"
    vt=$(awk -v a="$vt" -v b="$s" 'BEGIN { print a + b }')
    read -r s kb <<< "$(measure sh -c "$theirs")"
    pt=$(awk -v a="$pt" -v b="$s" 'BEGIN { print a + b }')
  done
  awk -v l="$label" -v vt="$vt" -v pt="$pt" -v runs="$runs" 'BEGIN {
    printf "%s: vekxml %.3f s, xmllint %.3f s, ratio %.2f\n", l, vt / runs, pt / runs, vt / pt }'
}

read -r _ vek_base <<< "$(measure "$vekxml" valid "$work/tiny.xml")"
read -r _ peer_base <<< "$(measure xmllint --noout --valid "$work/tiny.xml")"

for mb in "${sizes[@]}"; do
  file=$work/s$mb.xml
  "$generator" --write="$file" --megabytes="$mb"
  bytes=$(stat -c %s "$file")
  "$vekxml" valid "$file" > /dev/null || { echo "vekxml: $file is not valid"; exit 1; }
  vek_total=0 peer_total=0 vek_peak=0 peer_peak=0
  for ((i = 0; i < runs; ++i)); do
    read -r s kb <<< "$(measure "$vekxml" valid "$file")"
    vek_total=$(awk -v a="$vek_total" -v b="$s" 'BEGIN { print a + b }'); ((kb > vek_peak)) && vek_peak=$kb
    read -r s kb <<< "$(measure xmllint --noout --valid "$file")"
    peer_total=$(awk -v a="$peer_total" -v b="$s" 'BEGIN { print a + b }'); ((kb > peer_peak)) && peer_peak=$kb
  done
  awk -v mb="$mb" -v bytes="$bytes" -v runs="$runs" -v vt="$vek_total" -v pt="$peer_total" \
      -v vp="$vek_peak" -v pp="$peer_peak" -v vb="$vek_base" -v pb="$peer_base" 'BEGIN {
    printf "%d MB: vekxml %.3f s, xmllint %.3f s, ratio %.2f; peak per input byte: vekxml %.2f (%.2f above its base), xmllint %.2f (%.2f)\n",
      mb, vt / runs, pt / runs, vt / pt, vp * 1024 / bytes, (vp - vb) * 1024 / bytes,
      pp * 1024 / bytes, (pp - pb) * 1024 / bytes }'
done

sample=${TEI_SAMPLE:-$(dirname "$0")/../../shared/corpora/latin-sample/data}
[ -d "$sample" ] || exit 0
mkdir -p "$work/batch"
for ((c = 0; c < ${COPIES:-8}; ++c)); do
  n=0
  while IFS= read -r f; do cp "$f" "$work/batch/c$c-$((n++)).xml"; done \
    < <(find "$sample" -name '*.xml' | sort)
done
count=$(find "$work/batch" -name '*.xml' | wc -l)
pair "batch of $count TEI files, wf --namespaces against --noout" \
  "$vekxml wf --namespaces $work/batch/*.xml > /dev/null" "xmllint --noout $work/batch/*.xml"
largest=$(find "$sample" -name '*.xml' -printf '%s %p\n' | sort -n | tail -1 | cut -d' ' -f2-)
open=$(grep -n '<body' "$largest" | head -1 | cut -d: -f1)
close=$(grep -n '</body>' "$largest" | tail -1 | cut -d: -f1)
big=$work/big.xml
{
  sed -n "1,${open}p" "$largest"
  while (($(stat -c %s "$big.part" 2> /dev/null || echo 0) < 3400000)); do
    sed -n "$((open + 1)),$((close - 1))p" "$largest" >> "$big.part"
  done
  cat "$big.part"
  sed -n "${close},\$p" "$largest"
} > "$big"
pair "one TEI file of $(($(stat -c %s "$big") / 1000)) KB, wf --namespaces against --noout" \
  "$vekxml wf --namespaces $big" "xmllint --noout $big"

#!/usr/bin/env bash
# The GIF of a capture, ours beside ffmpeg's palettegen + paletteuse (the
# Debian package, here only): 30 frames of the dressed model with the camera
# orbiting (GifBenchFrames, release build) are encoded by both from the same
# raw file, and each result gets wall time, CPU time, bytes, peak memory and
# SSIM against the source frames (ffmpeg's ssim filter). Then ours again as
# a capture feeds it (a frame every 0.1 s) on two cores (taskset -c 0,1):
# the wait from the 30th frame to the file in the gallery.
# Usage: bench/gif_bench.sh [WIDTH HEIGHT, default 1080 1920]
set -euo pipefail
cd "$(dirname "$0")/.."
width=${1:-1080}
height=${2:-1920}
cmake --preset release >/dev/null
cmake --build --preset release -j 6 --target GifBenchFrames GifBenchEncode >/dev/null
bin=build/release/bench
work=$(mktemp -d /tmp/vq-gif-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

"$bin/GifBenchFrames" "$work/frames.rgb" "$width" "$height"
raw=(-f rawvideo -pix_fmt rgb24 -video_size "${width}x${height}" -framerate 10 -i "$work/frames.rgb")

# SSIM (all planes) of a GIF against the source frames.
ssim() {
  ffmpeg -hide_banner -nostats "${raw[@]}" -i "$1" -lavfi "[1:v]format=rgb24[g];[0:v][g]ssim" -f null - 2>&1 |
    sed -n 's/.*SSIM .* All:\([0-9.]*\).*/\1/p' | tail -1
}
field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p"; }

ours=$("$bin/GifBenchEncode" "$work/frames.rgb" "$width" "$height" "$work/gallery")
ours_gif=$(field path <<<"$ours")

# palettegen reads every frame for its palette, then paletteuse maps them
# (its default dithering).
ffmpeg_log=$(ffmpeg -hide_banner -nostats -benchmark "${raw[@]}" \
  -lavfi "split[a][b];[a]palettegen[p];[b][p]paletteuse" -loop 0 -y "$work/ffmpeg.gif" 2>&1)
ff_wall=$(sed -n 's/.*rtime=\([0-9.]*\)s.*/\1/p' <<<"$ffmpeg_log")
ff_cpu=$(sed -n 's/.*utime=\([0-9.]*\)s stime=\([0-9.]*\)s.*/\1 \2/p' <<<"$ffmpeg_log" | awk '{ print $1 + $2 }')
ff_rss=$(sed -n 's/.*maxrss=\([0-9]*\)kB.*/\1/p' <<<"$ffmpeg_log")

paced=$(taskset -c 0,1 "$bin/GifBenchEncode" "$work/frames.rgb" "$width" "$height" "$work/gallery-paced" --pace 0.1)

printf '%-30s %9s %9s %11s %9s %8s\n' "${width}x${height}, 30 frames" "wall s" "CPU s" "bytes" "peak MB" "SSIM"
row() { printf '%-30s %9.2f %9.2f %11d %9.0f %8.5f\n' "$1" "$2" "$3" "$4" "$(($5 / 1024))" "$6"; }
row "ours (frames all at once)" "$(field wall_s <<<"$ours")" "$(field cpu_s <<<"$ours")" "$(field bytes <<<"$ours")" \
  "$(field maxrss_kb <<<"$ours")" "$(ssim "$ours_gif")"
row "ffmpeg palettegen+paletteuse" "$ff_wall" "$ff_cpu" "$(stat -c %s "$work/ffmpeg.gif")" "$ff_rss" \
  "$(ssim "$work/ffmpeg.gif")"
echo "ours, a frame every 0.1 s on 2 cores: in the gallery $(field after_last_s <<<"$paced") s after the 30th frame," \
  "peak $(($(field maxrss_kb <<<"$paced") / 1024)) MB (30 raw frames twice: $((width * height * 3 * 60 / 1048576)) MB)"
if [[ -n ${VQ_GIF_BENCH_KEEP:-} ]]; then
  mkdir -p "$VQ_GIF_BENCH_KEEP"
  cp "$ours_gif" "$VQ_GIF_BENCH_KEEP/ours.gif"
  cp "$work/ffmpeg.gif" "$VQ_GIF_BENCH_KEEP/ffmpeg.gif"
  cp "$work/frames.rgb" "$VQ_GIF_BENCH_KEEP/frames.rgb"
fi

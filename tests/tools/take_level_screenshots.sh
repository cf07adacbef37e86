#!/bin/sh
# Every catalogue level's screenshots (start, a drag, completed, failed where
# it can be lost) at full size, 1080x1920 and 1920x1080, plus three levels in
# three more screen shapes; see take_level_screenshots.py, which does the work.
#   [SIZE=half] [COLOURS=64] tests/tools/take_level_screenshots.sh [OUT_DIR] [BUILD_DIR] [STEM...]
exec python3 "$(dirname "$0")/take_level_screenshots.py" "$@"

# Sourced by the scripts' tests. It gives them `scratch`, a folder removed
# on exit; `judge DESCRIPTION EXPECTED STATUS OUTPUT`, which compares one run
# of a check with what was expected of it ("pass", or a piece of its failure
# message), says so and counts the misjudged runs; and `verdict WHAT`, the
# last word and the exit status.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
judged=0
judge() {
  local description=$1 expected=$2 status=$3 output=$4
  judged=$((judged + 1))
  if [ "$expected" = pass ]; then
    if [ "$status" -ne 0 ]; then
      echo "FAIL: $description should pass; the check said:"$'\n'"$output"
      failures=$((failures + 1))
    else
      echo "ok: $description passes"
    fi
  elif [ "$status" -eq 0 ]; then
    echo "FAIL: $description should fail the check; it passed"
    failures=$((failures + 1))
  elif ! grep -qF -- "$expected" <<<"$output"; then
    echo "FAIL: $description failed without \"$expected\"; the check said:"$'\n'"$output"
    failures=$((failures + 1))
  else
    echo "ok: $description fails ($expected)"
  fi
}
verdict() {
  [ $failures -eq 0 ] && echo "$1: all $judged cases judged right"
  exit $((failures > 0))
}

#!/bin/sh
# Addresses that hold a password, in every form a user may write one (user
# and password, ?password=, postgres://, percent-encoded, forms that cannot
# be parsed at all), given to the counter and to the report wherever an
# address is taken or echoed: refused, and the password appears in no output
# (standard output, standard error, the report's page), in no encoding. What
# is shown is the address with *** in the password's place.
set -u
program=$1
report=$2
here=$(dirname "$0")
. "$here/../app/cleanenv.sh"
trap 'rm -rf "$scratch"' EXIT
# The cases run in a pipe's subshell: a failure is kept as a file.
fail() { echo "$*" >&2; : >"$scratch/failed"; }

# The password is "Kq7-Zebra" in each; the checks look for its pieces, as
# written, percent-encoded or not.
leaks() { grep -qiE 'Kq7|Zebra|Kq%37|Z%65bra' "$@"; }

# address | what the counter's line shows of it
cases='postgresql://counter:Kq7-Zebra@db.example:5432/shop|postgresql://counter:***@db.example:5432/shop
postgres://counter:Kq7-Zebra@db.example/shop|postgres://counter:***@db.example/shop
POSTGRESQL://counter:Kq7-Zebra@db.example/shop|POSTGRESQL://counter:***@db.example/shop
postgresql://db.example/shop?password=Kq7-Zebra|postgresql://db.example/shop?password=***
postgresql://db.example/shop?sslmode=require&password=Kq7-Zebra&connect_timeout=3|postgresql://db.example/shop?sslmode=require&password=***&connect_timeout=3
postgresql://db.example/shop?sslpassword=Kq7-Zebra|postgresql://db.example/shop?sslpassword=***
postgresql://db.example/shop?pass%77ord=Kq7-Zebra|postgresql://db.example/shop?pass%77ord=***
postgresql://counter:%4Bq%37-%5Aebra@db.example/shop|postgresql://counter:***@db.example/shop
postgresql://counter%3AKq7-Zebra@db.example/shop|postgresql://counter%3A***@db.example/shop
postgresql://counter:Kq7-Zebra@[::1]:5432/shop|postgresql://counter:***@[::1]:5432/shop
postgresql://counter:Kq7 Zebra@db example/shop|postgresql://counter:***@db example/shop
postgresql://counter:Kq7/Zebra@db.example/shop|postgresql://counter:***@db.example/shop
postgresql://counter:Kq7?Zebra@db.example/shop|postgresql://counter:***@db.example/shop
postgresql://counter:1234#Kq7-Zebra@db.example/shop|postgresql://counter:***@db.example/shop
postgresql://counter:Kq7@Zebra@db.example/shop|postgresql://counter:***@db.example/shop
postgresql:/counter:Kq7-Zebra@db.example/shop|postgresql:/counter:***@db.example/shop
postgresql://counter:Kq7-Zebra@|postgresql://counter:***@'

# A store of ours, for the report's lines that take two.
store=$scratch/visits.sqlite
sqlite3 "$store" "CREATE TABLE mirufone_usage (schema_version INTEGER NOT NULL); INSERT INTO mirufone_usage VALUES (1)"

mkdir "$scratch/cases"
n=0
printf '%s\n' "$cases" | while IFS='|' read -r address shown; do
  n=$((n + 1))
  out=$scratch/cases/$n
  mkdir "$out"

  # The counter: --usage, refused in one line, and it runs on.
  QT_QPA_PLATFORM=offscreen "$program" --kiosk --usage "$address" >"$out/counter.out" 2>"$out/counter.err" &
  pid=$!
  for i in $(seq 1 600); do
    grep -q "kiosk started" "$out/counter.err" && grep -q "visit records" "$out/counter.err" && break
    sleep 0.1
  done
  kill -TERM "$pid"
  wait "$pid"
  grep -qF "mirufone: visit records: --usage $shown: " "$out/counter.err" \
    || fail "the counter's line for $shown: $(cat "$out/counter.err")"
  # And as a stray argument or a value where none is taken.
  "$program" "$address" >"$out/stray.out" 2>"$out/stray.err"
  "$program" --kiosk --idle-seconds "$address" >"$out/idle.out" 2>"$out/idle.err"

  # The report: as its store, as a second store, as an option's value.
  "$report" "$address" --out "$out/page.html" >"$out/report.out" 2>"$out/report.err"
  status=$?
  [ "$status" -eq 2 ] || fail "the report took $shown: status $status"
  "$report" "$store" "$address" >"$out/second.out" 2>"$out/second.err"
  "$report" "$store" --from "$address" >"$out/from.out" 2>"$out/from.err"
  "$report" "$store" --out "$address" >"$out/out.out" 2>"$out/out.err"
  "$report" "--$address" >"$out/option.out" 2>"$out/option.err"

  if leaks -r "$out"; then
    fail "the password of $shown was shown: $(grep -riE 'Kq7|Zebra|Kq%37|Z%65bra' "$out")"
  fi
done
[ "$(ls "$scratch/cases" | wc -l)" -eq "$(printf '%s\n' "$cases" | wc -l)" ] || fail "not every case ran"
[ ! -e "$scratch/failed" ]

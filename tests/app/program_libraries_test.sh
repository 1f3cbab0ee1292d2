#!/usr/bin/env bash
# The game's program links none of the TLS stack: libcurl is opened only when a request is made and MD5 is
# the game's own, so a run that asks nothing never maps or relocates libcurl, OpenSSL or GnuTLS.
# Usage: program_libraries_test.sh PROGRAM
set -u
needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
if [ -z "$needed" ]; then
  echo "no NEEDED entries read from $1"
  exit 1
fi
bad=$(echo "$needed" | grep -E '^lib(curl|ssl|crypto|gnutls)\.' || true)
if [ -n "$bad" ]; then
  echo "$1 links: $bad"
  exit 1
fi
echo "ok: $(echo "$needed" | wc -l) libraries, none of the TLS stack"

# Sourced by the -x benches that take program paths: a work folder of their
# own, removed at the end, and the document they run (DOC, else the
# 300-page, 2-picture one of tool_extractpicture_fixture.py). The Python
# they run finds extractpicture_builds.py beside them.
[ $# -ge 1 ] || { echo "usage: $0 PROGRAM..." >&2; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/zav_bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
if [ -z "${DOC:-}" ]; then
    DOC=$work/pictures.pdf
    /usr/bin/python3 "$here/tool_extractpicture_fixture.py" "$DOC" 300 jpeg,flate >/dev/null
fi
export PYTHONPATH="$here${PYTHONPATH:+:$PYTHONPATH}"

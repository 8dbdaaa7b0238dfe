#!/usr/bin/env python3
"""Writes the tile-map fixtures of the engine tests: one hexagonal map saved in each layer
encoding the reader takes, with an embedded and an external tileset and flipped tiles.
Run from anywhere; the files land beside this script. --check reports stale files."""
import base64
import ctypes
import gzip
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 5, 4
FLIP_H, FLIP_V, FLIP_D, ROT_120 = 0x80000000, 0x40000000, 0x20000000, 0x10000000
# Row-major, top row first. Ids 1-4 are the embedded tileset, 5-7 the external one.
GIDS = [
    0, 1, 2, 3, 4,
    5, 6, 7, 0, 1 | FLIP_H,
    2 | FLIP_V, 3 | FLIP_D, 4 | ROT_120, 5 | FLIP_H | FLIP_V, 0,
    7, 6, 5, 4, 3,
]


def zstd_compress(data):
    lib = ctypes.CDLL("libzstd.so.1")
    lib.ZSTD_compressBound.restype = ctypes.c_size_t
    lib.ZSTD_compress.restype = ctypes.c_size_t
    bound = lib.ZSTD_compressBound(ctypes.c_size_t(len(data)))
    out = ctypes.create_string_buffer(bound)
    n = lib.ZSTD_compress(out, ctypes.c_size_t(bound), data, ctypes.c_size_t(len(data)), 3)
    return out.raw[:n]


def raw_bytes():
    return b"".join(struct.pack("<I", g) for g in GIDS)


def data_element(kind):
    if kind == "xml":
        tiles = "\n".join('   <tile gid="%d"/>' % g if g else "   <tile/>" for g in GIDS)
        return "  <data>\n%s\n  </data>" % tiles
    if kind == "csv":
        rows = [",".join(str(g) for g in GIDS[r * W:(r + 1) * W]) for r in range(H)]
        return '  <data encoding="csv">\n' + ",\n".join(rows) + "\n</data>"
    raw = raw_bytes()
    compression = {"base64": None, "zlib": "zlib", "gzip": "gzip", "zstd": "zstd"}[kind]
    if compression == "zlib":
        raw = zlib.compress(raw)
    elif compression == "gzip":
        raw = gzip.compress(raw, mtime=0)
    elif compression == "zstd":
        raw = zstd_compress(raw)
    attr = ' compression="%s"' % compression if compression else ""
    return '  <data encoding="base64"%s>\n   %s\n  </data>' % (attr, base64.b64encode(raw).decode())


def map_text(kind):
    return """<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" tiledversion="1.10.2" orientation="hexagonal" renderorder="right-down" width="%d" height="%d" tilewidth="62" tileheight="74" infinite="0" hexsidelength="37" staggeraxis="x" staggerindex="even" nextlayerid="3" nextobjectid="1">
 <properties>
  <property name="pass" type="int" value="7"/>
 </properties>
 <tileset firstgid="1" name="cells" tilewidth="62" tileheight="74" tilecount="4" columns="4">
  <image source="cells.png" width="248" height="74"/>
  <tile id="0"><properties><property name="type" type="int" value="0"/></properties></tile>
  <tile id="1"><properties><property name="type" type="int" value="1"/></properties></tile>
  <tile id="2"><properties><property name="type" type="int" value="2"/><property name="name" value="red"/></properties></tile>
  <tile id="3"><properties><property name="type" value="12"/><property name="lit" type="bool" value="true"/></properties></tile>
 </tileset>
 <tileset firstgid="5" source="tokens.tsx"/>
 <objectgroup id="2" name="notes"><object id="1" x="1" y="2"/></objectgroup>
 <layer id="1" name="addLayer" width="%d" height="%d">
  <properties>
   <property name="kind" value="board"/>
  </properties>
%s
 </layer>
</map>
""" % (W, H, W, H, data_element(kind))


TSX = """<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="pieces" tilewidth="62" tileheight="74" tilecount="3" columns="3">
 <image source="pieces.png" width="186" height="74"/>
 <tile id="0"><properties><property name="type" type="int" value="5"/></properties></tile>
 <tile id="2"><properties><property name="type" type="int" value="9"/><property name="weight" type="float" value="0.5"/></properties></tile>
</tileset>
"""

KINDS = ["xml", "csv", "base64", "zlib", "gzip", "zstd"]

# As the map editor saves a map whose embedded tileset was made from a picture it no longer
# measures: no tilecount, an <image> without width and height, gzip layer data. The picture is
# not there, so its ids have no upper bound; ids 13 and 14 are the second tileset's.
EDITOR_GIDS = [0, 1, 2, 7, 12, 13, 14, 1 | FLIP_H]


def editor_map_text():
    raw = gzip.compress(b"".join(struct.pack("<I", g) for g in EDITOR_GIDS), mtime=0)
    return """<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" tiledversion="1.10.2" orientation="hexagonal" renderorder="right-down" width="4" height="2" tilewidth="62" tileheight="74" infinite="0" hexsidelength="37" staggeraxis="x" staggerindex="even" nextlayerid="2" nextobjectid="1">
 <tileset firstgid="1" name="hex" tilewidth="62" tileheight="74">
  <image source="hex_cells_gone.png"/>
  <tile id="0">
   <properties>
    <property name="type" type="int" value="1"/>
   </properties>
  </tile>
  <tile id="6">
   <properties>
    <property name="type" type="int" value="7"/>
   </properties>
  </tile>
 </tileset>
 <tileset firstgid="13" name="marks" tilewidth="62" tileheight="74" tilecount="2" columns="2">
  <image source="marks.png" width="124" height="74"/>
  <tile id="1">
   <properties>
    <property name="type" type="int" value="12"/>
   </properties>
  </tile>
 </tileset>
 <layer id="1" name="addLayer" width="4" height="2">
  <data encoding="base64" compression="gzip">
   %s
  </data>
 </layer>
</map>
""" % base64.b64encode(raw).decode()


def png_header_only(width, height):
    """A PNG whose header gives the size; the reader needs nothing more of the picture."""
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    chunk = struct.pack(">I", len(ihdr)) + b"IHDR" + ihdr + struct.pack(">I", zlib.crc32(b"IHDR" + ihdr))
    end = struct.pack(">I", 0) + b"IEND" + struct.pack(">I", zlib.crc32(b"IEND"))
    return b"\x89PNG\r\n\x1a\n" + chunk + end


def files():
    out = {"tokens.tsx": TSX, "editor_gzip.tmx": editor_map_text(), "hex_strip.png": png_header_only(124, 74)}
    for k in KINDS:
        out["map_%s.tmx" % k] = map_text(k)
    return out


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for name, text in files().items():
        path = os.path.join(HERE, name)
        data = text if isinstance(text, bytes) else text.encode()
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(name)
            except OSError:
                stale.append(name)
        else:
            with open(path, "wb") as f:
                f.write(data)
    if stale:
        print("stale: " + " ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

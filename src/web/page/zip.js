// SPDX-License-Identifier: MIT
// The backup archive: the three data files in one zip that any unzip opens,
// each file stored as it is (no compression), so its bytes are the files'
// bytes. Loaded on the first save or load of records, so it adds nothing
// to the page's first load.

const table = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c;
});
export function crc32(bytes) {
  let crc = 0xffffffff;
  for (const b of bytes) crc = table[(crc ^ b) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

const LOCAL = 0x04034b50, CENTRAL = 0x02014b50, END = 0x06054b50;

// The archive of files ([name, bytes], in their order), dated `when` (local
// time, as zip keeps it). Names are ASCII.
export function writeZip(files, when) {
  const time = when.getHours() << 11 | when.getMinutes() << 5 | when.getSeconds() >> 1;
  const date = (when.getFullYear() - 1980) << 9 | (when.getMonth() + 1) << 5 | when.getDate();
  const parts = [], central = [];
  let offset = 0, centralSize = 0;
  for (const [name, bytes] of files) {
    const crc = crc32(bytes), n = name.length;
    const local = new DataView(new ArrayBuffer(30 + n));
    const dir = new DataView(new ArrayBuffer(46 + n));
    // From "version needed" (1.0: stored) to the name's length, both
    // headers alike.
    const common = (v, at) => {
      v.setUint16(at, 10, true); v.setUint16(at + 2, 0, true); v.setUint16(at + 4, 0, true);
      v.setUint16(at + 6, time, true); v.setUint16(at + 8, date, true); v.setUint32(at + 10, crc, true);
      v.setUint32(at + 14, bytes.length, true); v.setUint32(at + 18, bytes.length, true);
      v.setUint16(at + 22, n, true);
    };
    local.setUint32(0, LOCAL, true);
    common(local, 4);
    dir.setUint32(0, CENTRAL, true);
    dir.setUint16(4, 20, true);  // made by MS-DOS: no Unix modes, unzip gives the player's own
    common(dir, 6);
    dir.setUint32(42, offset, true);
    for (let k = 0; k < n; ++k) { local.setUint8(30 + k, name.charCodeAt(k)); dir.setUint8(46 + k, name.charCodeAt(k)); }
    parts.push(local, bytes);
    central.push(dir);
    offset += 30 + n + bytes.length;
    centralSize += 46 + n;
  }
  const end = new DataView(new ArrayBuffer(22));
  end.setUint32(0, END, true);
  end.setUint16(8, files.length, true); end.setUint16(10, files.length, true);
  end.setUint32(12, centralSize, true); end.setUint32(16, offset, true);
  return new Blob([...parts, ...central, end], {type: 'application/zip'});
}

export const looksLikeZip = bytes =>
  bytes.length >= 4 && [LOCAL, END].includes(new DataView(bytes.buffer, bytes.byteOffset, 4).getUint32(0, true));

// Why an archive is not read: the game says it (web/Storage.h's
// ArchiveProblem), naming the entry where there is one.
export class ZipError extends Error {
  constructor(kind, entry = '') { super(kind); this.kind = kind; this.entry = entry; }
}

// The files of an archive, name (without its folders) to bytes, from one
// that writeZip wrote or another tool stored; each checked by its CRC-32.
export function readZip(bytes, maxFile) {
  const v = new DataView(bytes.buffer, bytes.byteOffset, bytes.length);
  const u16 = at => v.getUint16(at, true), u32 = at => v.getUint32(at, true);
  if (bytes.length < 22) throw new ZipError('not-zip');
  // The end record: the last 22 bytes, or before a comment.
  let end = bytes.length - 22;
  const lowest = Math.max(0, bytes.length - 22 - 0xffff);
  while (u32(end) !== END || end + 22 + u16(end + 20) !== bytes.length)
    if (end-- === lowest) throw new ZipError('not-zip');
  const count = u16(end + 10), centralSize = u32(end + 12), centralAt = u32(end + 16);
  if (u16(end + 4) || u16(end + 6) || u16(end + 8) !== count || centralAt + centralSize > end)
    throw new ZipError('bad-directory');
  const files = new Map();
  let at = centralAt;
  for (let k = 0; k < count; ++k) {
    if (at + 46 > end || u32(at) !== CENTRAL) throw new ZipError('bad-directory');
    const flags = u16(at + 8), method = u16(at + 10), crc = u32(at + 16), packed = u32(at + 20), size = u32(at + 24);
    const nameLength = u16(at + 28), skip = u16(at + 30) + u16(at + 32), local = u32(at + 42);
    if (at + 46 + nameLength + skip > end) throw new ZipError('bad-directory');
    const path = new TextDecoder().decode(bytes.subarray(at + 46, at + 46 + nameLength));
    at += 46 + nameLength + skip;
    if (!path || path.endsWith('/')) continue;  // a folder
    const name = path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
    if (flags & 1) throw new ZipError('encrypted', name);
    if (method !== 0) throw new ZipError('compressed', name);
    if (packed !== size) throw new ZipError('bad-directory');
    if (size > maxFile) throw new ZipError('too-large', name);
    if (local + 30 > centralAt || u32(local) !== LOCAL) throw new ZipError('file-broken', name);
    const data = local + 30 + u16(local + 26) + u16(local + 28);
    if (data + size > centralAt) throw new ZipError('file-cut', name);
    const content = bytes.slice(data, data + size);
    if (crc32(content) !== crc) throw new ZipError('file-broken', name);
    if (files.has(name)) throw new ZipError('twice', name);
    files.set(name, content);
  }
  return files;
}

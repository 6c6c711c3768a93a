"""Prints what mutagen reads from a file, one 'key<TAB>value' line each, for the tag tests."""
import sys

import mutagen.asf
import mutagen.id3
import mutagen.oggvorbis
import mutagen.wave

BLANKS = ''.join(chr(i) for i in range(33))


def out(key, value):
    text = str(value).strip(BLANKS).replace('\\', '\\\\').replace('\n', '\\n').replace('\r', '\\r')
    print(f'{key}\t{text}')


def first_text(tags, *ids):
    for frame_id in ids:
        frames = tags.getall(frame_id)
        if frames and str(frames[-1].text[0] if frames[-1].text else '').strip(BLANKS):
            return str(frames[-1].text[0])
    return ''


def id3v2(path):
    tags = mutagen.id3.ID3(path, translate=False)
    out('version', '2.%d' % tags.version[1])
    v22 = tags.version[1] == 2
    ids = (lambda long, short: short if v22 else long)
    out('Title', first_text(tags, ids('TIT2', 'TT2'), ids('TIT1', 'TT1')))
    out('Artist', first_text(tags, ids('TPE1', 'TP1'), ids('TOPE', 'TOA')))
    out('Album', first_text(tags, ids('TALB', 'TAL'), ids('TOAL', 'TOT')))
    year = first_text(tags, ids('TYER', 'TYE')) or first_text(tags, ids('TDRC', 'TOR'))[:4]
    out('Year', year)
    genre = tags.getall(ids('TCON', 'TCO'))
    out('Genre', genre[-1].genres[0] if genre and genre[-1].genres else '')
    track = first_text(tags, ids('TRCK', 'TRK')).split('/')[0].strip()
    out('Track', int(track) if track.lstrip('+-').isdigit() else 0)
    # The comment without a description, in English when there is one; mutagen merges the
    # texts of frames with one language and description, so a second one shows as a second value.
    comments = [c for c in tags.getall(ids('COMM', 'COM')) if not c.desc]
    comment = next((c for c in comments if c.lang == 'eng'), comments[0] if comments else None)
    out('Comment', comment.text[0] if comment and comment.text else '')
    out('CommentValues', len(comment.text) if comment else 0)
    for name, long, short in (('Composer', 'TCOM', 'TCM'), ('Encoder', 'TENC', 'TEN'),
                              ('Copyright', 'TCOP', 'TCR'), ('Language', 'TLAN', 'TLA')):
        out(name, first_text(tags, ids(long, short)))
    links = tags.getall(ids('WXXX', 'WXX'))
    out('Link', links[-1].url if links else '')
    for key, frame in tags.items():
        out('frame:' + key, repr(frame))


def id3v1(path):
    with open(path, 'rb') as f:
        f.seek(-128, 2)
        frames = mutagen.id3.ParseID3v1(f.read(128)) or {}
    for name, frame_id in (('Title', 'TIT2'), ('Artist', 'TPE1'), ('Album', 'TALB'),
                           ('Year', 'TDRC'), ('Comment', 'COMM'), ('Track', 'TRCK')):
        frame = frames.get(frame_id)
        out(name, frame.text[0] if frame else '')
    out('Genre', frames['TCON'].genres[0] if 'TCON' in frames and frames['TCON'].genres else '')


def stream(info, bitrate_key):
    out('Channels', info.channels)
    out('SampleRate', info.sample_rate)
    out(bitrate_key, info.bitrate // 1000)
    out('Duration', '%.6f' % info.length)


def ogg(path):
    f = mutagen.oggvorbis.OggVorbis(path)
    stream(f.info, 'NominalBitRate')
    out('Vendor', f.tags.vendor)
    for key in ('TITLE', 'ARTIST', 'ALBUM', 'DATE', 'GENRE', 'COMMENT', 'TRACKNUMBER'):
        values = f.tags.get(key)
        out(key, values[-1] if values else '')


def wav(path):
    f = mutagen.wave.WAVE(path)
    stream(f.info, 'BitRate')
    out('BitsPerSample', f.info.bits_per_sample)


def wma(path):
    f = mutagen.asf.ASF(path)
    stream(f.info, 'BitRate')
    for name, key in (('Title', 'Title'), ('Artist', 'Author'), ('Album', 'WM/AlbumTitle'),
                      ('Year', 'WM/Year'), ('Genre', 'WM/Genre'), ('Comment', 'Description'),
                      ('Track', 'WM/Track')):
        values = f.tags.get(key)
        out(name, values[-1].value if values else '')


if __name__ == '__main__':
    {'id3v2': id3v2, 'id3v1': id3v1, 'ogg': ogg, 'wav': wav, 'wma': wma}[sys.argv[1]](sys.argv[2])

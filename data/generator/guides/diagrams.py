# The move diagrams of the guides, as inline SVG. Squares are counted from the
# top left; the full boards show rank 8 at the top, as White sees them.
SQ = 48
LIGHT, DARK = '#eed8b0', '#b88a62'

def piece(x, y, kind, colour, size=SQ):
    """kind 0..9, colour 'w' or 'b'"""
    promoted = kind >= 6
    base = kind - 6 if promoted else kind
    cls = colour + ('p' if promoted else '')
    s = f'<use href="#s{base}" class="{cls}" x="{x}" y="{y}" width="{size}" height="{size}"/>'
    if promoted:
        s += f'<use href="#badge" class="{cls}" x="{x}" y="{y}" width="{size}" height="{size}"/>'
    return s

def board(cols, rows, pieces={}, dots=(), crosses=(), lines=(), zones={}, coords=False, label=None, first_col=0, first_row=0, frames=()):
    m = 18 if coords else 0
    w, h = cols * SQ + m, rows * SQ + m
    out = [f'<svg class="board" viewBox="0 0 {w} {h}" width="{w}" height="{h}" role="img"' + (f' aria-label="{label}"' if label else '') + '>']
    for r in range(rows):
        for c in range(cols):
            light = ((c + first_col) + (r + first_row)) % 2 == 0
            out.append(f'<rect x="{m + c*SQ}" y="{r*SQ}" width="{SQ}" height="{SQ}" fill="{LIGHT if light else DARK}"/>')
    for (c, r), colour in zones.items():
        out.append(f'<rect x="{m + c*SQ}" y="{r*SQ}" width="{SQ}" height="{SQ}" fill="{colour}"/>')
    for c, r in frames:
        out.append(f'<rect x="{m + c*SQ + 2}" y="{r*SQ + 2}" width="{SQ - 4}" height="{SQ - 4}" class="frame"/>')
    for (c0, r0), (c1, r1) in lines:
        out.append(f'<line x1="{m + c0*SQ + SQ/2}" y1="{r0*SQ + SQ/2}" x2="{m + c1*SQ + SQ/2}" y2="{r1*SQ + SQ/2}" class="slide"/>')
    for (c, r), (kind, colour) in pieces.items():
        out.append(piece(m + c*SQ, r*SQ, kind, colour))
    for c, r in dots:
        if (c, r) in pieces:
            out.append(f'<circle cx="{m + c*SQ + SQ/2}" cy="{r*SQ + SQ/2}" r="17" class="hit"/>')
        else:
            out.append(f'<circle cx="{m + c*SQ + SQ/2}" cy="{r*SQ + SQ/2}" r="7" class="dot"/>')
    for c, r in crosses:
        x, y = m + c*SQ + SQ/2, r*SQ + SQ/2
        out.append(f'<path d="M{x-8} {y-8}L{x+8} {y+8}M{x+8} {y-8}L{x-8} {y+8}" class="cross"/>')
    if coords:
        for c in range(cols):
            out.append(f'<text x="{m + c*SQ + SQ/2}" y="{h - 4}" class="coord">{"ABCDEFGH"[c + first_col]}</text>')
        for r in range(rows):
            out.append(f'<text x="{m/2}" y="{r*SQ + SQ/2 + 4}" class="coord">{8 - r - first_row}</text>')
    out.append('</svg>')
    return ''.join(out)

def on(c, r, n):
    return 0 <= c < n and 0 <= r < n

def steps(c, r, n, deltas):
    return [(c + dc, r + dr) for dr, dc in deltas if on(c + dc, r + dr, n)]

def slides(c, r, n, dirs):
    pts, lines = [], []
    for dr, dc in dirs:
        k, last = 1, None
        while on(c + k*dc, r + k*dr, n):
            pts.append((c + k*dc, r + k*dr)); last = (c + k*dc, r + k*dr); k += 1
        if last:
            lines.append(((c, r), last))
    return pts, lines

DIAG = [(-1,-1),(-1,1),(1,-1),(1,1)]
ORTH = [(-1,0),(0,-1),(0,1),(1,0)]
QUEEN = [(0,1),(0,-1),(-1,0),(1,0),(-1,1),(-1,-1)]

def start_position():
    kinds = [
        [10,1,2,4,5,4,1,10],[10,3,10,10,10,10,2,10],[0]*8,[10]*8,[10]*8,[0]*8,[10,2,10,10,10,10,3,10],[10,1,4,5,4,2,1,10]]
    cols = [
        [10,1,1,1,1,1,1,10],[10,1,10,10,10,10,1,10],[1]*8,[10]*8,[10]*8,[0]*8,[10,0,10,10,10,10,0,10],[10,0,0,0,0,0,0,10]]
    p = {}
    for r in range(8):
        for c in range(8):
            if kinds[r][c] != 10:
                p[(c, r)] = (kinds[r][c], 'w' if cols[r][c] == 0 else 'b')
    return board(8, 8, p, coords=True, label='start position')

def diagrams():
    d = {}
    d['start'] = start_position()
    d['pawn'] = board(5, 5, {(2,2):(0,'w'), (2,1):(0,'b')}, dots=[(2,1)], first_col=1, first_row=2)
    d['knight'] = board(5, 5, {(2,2):(1,'w')}, dots=steps(2,2,5,[(-2,-1),(-2,1),(0,1),(0,-1)]), first_col=1, first_row=2)
    pts, ls = slides(3,3,7,DIAG)
    d['bishop'] = board(7, 7, {(3,3):(2,'w')}, dots=pts, lines=ls)
    pts, ls = slides(3,3,7,ORTH)
    d['rook'] = board(7, 7, {(3,3):(3,'w')}, dots=pts, lines=ls)
    d['queen'] = board(5, 5, {(2,2):(4,'w')}, dots=steps(2,2,5,QUEEN), first_col=1, first_row=2)
    d['king'] = board(5, 5, {(2,2):(5,'w')}, dots=steps(2,2,5,DIAG+ORTH), first_col=1, first_row=2)
    d['ppawn'] = board(5, 5, {(2,2):(6,'w')}, dots=steps(2,2,5,QUEEN), first_col=1, first_row=2)
    d['pknight'] = board(5, 5, {(2,2):(7,'w')}, dots=steps(2,2,5,QUEEN), first_col=1, first_row=2)
    pts, ls = slides(3,3,7,DIAG)
    d['pbishop'] = board(7, 7, {(3,3):(8,'w')}, dots=pts + steps(3,3,7,ORTH), lines=ls)
    pts, ls = slides(3,3,7,ORTH)
    d['prook'] = board(7, 7, {(3,3):(9,'w')}, dots=pts + steps(3,3,7,DIAG), lines=ls)
    zones = {}
    for r in range(3):
        for c in range(8):
            zones[(c, r)] = 'rgba(214,40,40,.38)'
            zones[(c, 7 - r)] = 'rgba(40,80,214,.32)'
    d['zone'] = board(8, 8, {(4,4):(3,'w'), (1,1):(1,'w')}, dots=[(4,2)], zones=zones, lines=[((4,4),(4,2))], coords=True, label='promotion zones')
    # Pawn drops: White holds a pawn and has an unpromoted pawn on C4 and a promoted pawn on F5.
    pieces = {(2,4):(0,'w'), (5,3):(6,'w'), (4,7):(5,'w'), (3,0):(5,'b'), (6,2):(0,'b')}
    crosses = [(c, 0) for c in range(8) if (c, 0) not in pieces] + [(2, r) for r in range(8) if (2, r) not in pieces]
    d['drops'] = board(8, 8, pieces, crosses=crosses, coords=True, label='pawn drops')
    # Mate by a drop: the rook just dropped on A8 checks along the rank.
    pieces = {(4,0):(5,'b'), (3,1):(0,'b'), (4,1):(0,'b'), (5,1):(0,'b'), (0,0):(3,'w')}
    d['dropmate'] = board(8, 3, pieces, lines=[((0,0),(4,0))], crosses=[(3,0),(5,0)], frames=[(0,0)], coords=True, label='mate by a drop')
    return d

def gallery():
    """Small pictures of the 20 pieces, keyed by picture index."""
    g = {}
    for i in range(20):
        colour = 'b' if i >= 10 else 'w'
        g[i] = f'<svg class="pic" viewBox="0 0 40 40" width="40" height="40">{piece(0, 0, i % 10, colour, 40)}</svg>'
    return g

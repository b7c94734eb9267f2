# English text of the guide; build_guides.py makes Docs/GuideEng.html of it.
# @@name@@ marks a diagram of diagrams.py, @@gN@@ the small picture of piece N.
TITLE = 'Tarnvik — Rules and guide'
BODY = r'''
<header>
<h1>Tarnvik</h1>
<p>Rules and guide. A game of chess on an 8×8 board in which captured pieces change sides: what you take goes into your hand, and you may set it back on the board as your own.</p>
</header>
<nav>
<a href="#overview">The game</a><a href="#board">Board</a><a href="#pieces">Pieces</a><a href="#promotion">Promotion</a><a href="#drops">Captures and drops</a><a href="#end">End of the game</a><a href="#program">Using the program</a>
</nav>
<main>

<h2 id="overview">The game in brief</h2>
<p>Two sides, White and Black, move in turn; White moves first. The aim is to <b>checkmate</b> the opponent's king. Three ideas make Tarnvik different from ordinary chess:</p>
<ul>
<li><b>Captured pieces change sides.</b> A piece you capture goes into your <i>reserve</i> (your hand). On a later turn, instead of moving, you may <i>drop</i> it on any empty square as your own piece.</li>
<li><b>Promotion is compulsory.</b> Pawns, knights, bishops and rooks are promoted whenever they move into, within or out of the three rows nearest the opponent.</li>
<li><b>Some pieces move differently:</b> the pawn steps and captures straight ahead, the knight leaps only forwards (or steps sideways), and the queen is a short-stepping piece.</li>
</ul>
<p>There is no castling, no double step of the pawn and no capture <i>en passant</i>.</p>

<h2 id="board">The board and the starting position</h2>
<p>The board has eight files A–H and eight ranks 1–8. White starts on ranks 1–3 and moves up the board; Black starts on ranks 6–8 and moves down. Files A and H are empty on the back two ranks of each side. Each side has eight pawns, two knights, two bishops, one rook, two queens and a king. The position is the same for both sides turned by half a circle.</p>
<div class="piece-row"><figure class="wide">@@start@@<figcaption>The starting position. White: knights B1 and G1, queens C1 and E1, king D1, bishops F1 and B2, rook G2, pawns A3–H3.</figcaption></figure></div>

<h2 id="pieces">How the pieces move</h2>
<p>In the diagrams White plays up the board. A green dot marks a square the piece can move to; a green ring marks a piece it can capture. A piece moves onto an empty square or captures an opponent's piece by moving onto its square; it never moves onto a square held by its own side. Black's pieces move the same way, mirrored: their “forward” is down the board.</p>

<div class="piece-row">
<figure>@@pawn@@<figcaption><b>@@g0@@ Pawn.</b> One square straight forward, both to move and to capture. No double step, no diagonal capture.</figcaption></figure>
<figure>@@knight@@<figcaption><b>@@g1@@ Knight.</b> Leaps two rows forward and one column to the left or right, jumping over anything in between — or steps one square sideways. It never moves backwards.</figcaption></figure>
<figure>@@queen@@<figcaption><b>@@g4@@ Queen.</b> A short-stepping piece: one square sideways, forward or back, or one square diagonally forward. Six squares at most.</figcaption></figure>
</div>
<div class="piece-row">
<figure>@@bishop@@<figcaption><b>@@g2@@ Bishop.</b> Slides any distance diagonally, until it meets a piece or the edge.</figcaption></figure>
<figure>@@rook@@<figcaption><b>@@g3@@ Rook.</b> Slides any distance along its rank or file.</figcaption></figure>
<figure>@@king@@<figcaption><b>@@g5@@ King.</b> One square in any of the eight directions. It may never move to an attacked square.</figcaption></figure>
</div>
<p class="note">A knight on the last two ranks has no room left to leap, but it can still step sideways — and since it stands in the promotion zone, that step promotes it.</p>

<h2 id="promotion">Promotion</h2>
<p>The <b>promotion zone</b> of each side is the three rows nearest the opponent: ranks 6, 7 and 8 for White, ranks 3, 2 and 1 for Black.</p>
<ul>
<li>A pawn, knight, bishop or rook is promoted by every move that <b>ends in the zone, starts in the zone, or both</b>: moving into the zone, moving within it and moving out of it all promote.</li>
<li>Promotion is <b>compulsory</b> and happens by itself; there is nothing to choose. Each of these pieces has exactly one promoted form.</li>
<li>Queens and kings never promote, and promoted pieces stay as they are.</li>
<li>A piece <i>dropped</i> into the zone is not promoted by the drop; its first move from there promotes it.</li>
</ul>
<div class="piece-row"><figure class="wide">@@zone@@<figcaption>White's zone is shaded red, Black's zone blue. The white rook moving from E4 to E6 is promoted on arrival; so is the white knight on B7 the moment it steps sideways.</figcaption></figure></div>

<h3>The promoted pieces</h3>
<p>Promoted pieces are drawn in red and gold with a star, and keep the shape of the piece they came from, so you always know what they turn back into when captured.</p>
<div class="piece-row">
<figure>@@ppawn@@<figcaption><b>@@g6@@ Promoted pawn</b> moves like the queen.</figcaption></figure>
<figure>@@pknight@@<figcaption><b>@@g7@@ Promoted knight</b> moves like the queen as well.</figcaption></figure>
</div>
<div class="piece-row">
<figure>@@pbishop@@<figcaption><b>@@g8@@ Promoted bishop</b>: slides diagonally like a bishop, and may also step one square straight in any direction.</figcaption></figure>
<figure>@@prook@@<figcaption><b>@@g9@@ Promoted rook</b>: slides like a rook, and may also step one square diagonally.</figcaption></figure>
</div>

<h2 id="drops">Captures and drops</h2>
<p>When you capture a piece it changes sides: it goes into <b>your reserve</b>, always as the <b>unpromoted</b> piece. A captured promoted pawn becomes a pawn in your hand, a promoted rook a rook, and so on.</p>
<table>
<tr><th>Captured</th><th>Goes into the captor's reserve as</th></tr>
<tr><td class="pics">@@g0@@ @@g6@@ @@g10@@ @@g16@@</td><td>pawn</td></tr>
<tr><td class="pics">@@g1@@ @@g7@@ @@g11@@ @@g17@@</td><td>knight</td></tr>
<tr><td class="pics">@@g2@@ @@g8@@ @@g12@@ @@g18@@</td><td>bishop</td></tr>
<tr><td class="pics">@@g3@@ @@g9@@ @@g13@@ @@g19@@</td><td>rook</td></tr>
<tr><td class="pics">@@g4@@ @@g14@@</td><td>queen</td></tr>
</table>
<p>On your turn you may, <b>instead of moving</b>, take one piece from your reserve and <b>drop</b> it on any empty square. The dropped piece is yours and unpromoted. A drop may give check, and even checkmate.</p>
<div class="piece-row"><figure class="wide">@@dropmate@@<figcaption>Mate by a drop. Black has nothing in hand. White drops a rook on A8: the king is in check along the rank, D8 and F8 are covered by the rook, its own pawns stand on the squares in front, and nothing can take the rook or come between.</figcaption></figure></div>
<p>Pawns have two extra rules:</p>
<ul>
<li>no pawn may be dropped on your last rank (rank 8 for White, rank 1 for Black);</li>
<li>no pawn may be dropped on a file where you already have an unpromoted pawn. A promoted pawn on that file does not count.</li>
</ul>
<div class="piece-row"><figure class="wide">@@drops@@<figcaption>White holds a pawn. It may not be dropped on the squares crossed out: rank 8, and file C, where White already has a pawn. File F is open: the white piece there is a promoted pawn.</figcaption></figure></div>
<p>Kings are never captured and never dropped.</p>

<h2 id="end">Check and the end of the game</h2>
<p>A king that is attacked is <b>in check</b>. No move may leave your own king attacked; the program refuses such a move and says why in the side panel. While the side to move is in check, the board is framed in red and the line at the top of the side panel says so.</p>
<table>
<tr><th>The game ends by</th><th>Result</th></tr>
<tr><td><b>Checkmate</b>: the side to move is in check and has no legal move or drop.</td><td>The other side wins.</td></tr>
<tr><td><b>Stalemate</b>: the side to move is not in check but has no legal move or drop.</td><td>Draw.</td></tr>
<tr><td><b>Repetition</b>: the same position — the same pieces on the same squares with the same side to move — stands on the board for the <b>fourth</b> time since the last pawn capture. Pieces in hand are not compared.</td><td>Draw.</td></tr>
<tr><td><b>100 plies without a pawn capture</b>: 100 half-moves (50 by each side) have been played since a pawn last captured. Only a capture made by an unpromoted pawn resets the count; drops and captures by other pieces do not.</td><td>Draw.</td></tr>
<tr><td><b>Agreed draw</b>: in a game of two players the <span class="ui">Draw</span> button ends the game drawn at once, so agree on it with your opponent first. Against the computer it offers a draw: the computer accepts unless its last search saw it more than half a pawn ahead, and otherwise declines and the game goes on.</td><td>Draw.</td></tr>
<tr><td><b>Resignation</b>: the <span class="ui">Resign</span> button resigns for the side to move. Against the computer, <span class="ui">Resign</span> and <span class="ui">Draw</span> act only in your own turn.</td><td>The other side wins.</td></tr>
</table>

<h2 id="program">Using the program</h2>
<h3>The main menu</h3>
<ul>
<li><b>Language</b> — the list in the top left corner switches every text of the program at once. The choice is kept for the next start.</li>
<li><b>Square colours</b> — click the two large swatches to choose the colour of the dark squares (upper left) and of the light squares (lower right), and the round swatch for the colour of the selection marks. New square colours are used from the next game on; the mark colour at once. The colours are kept for the next start.</li>
<li><span class="ui">Animate</span> — when ticked, every move slides across the board for a second.</li>
<li><span class="ui">Play the computer</span> — set the <i>search depth</i> (in half-moves, 1 to 32) and the <i>seconds per move</i> the computer may think, then click the white or the black king to choose your side. If you take Black, the computer opens at once and the board is turned so that Black is at the bottom. While the computer thinks, the side panel shows for how long and to which depth it has searched; <span class="ui">Move now</span> makes it play at once the best move of its last finished search depth. Presses on the board wait for nobody: they are refused until the computer has moved.</li>
<li><span class="ui">Two players</span> — two people play at one computer, taking turns with the mouse.</li>
<li><span class="ui">Replay a game</span> — shows the list of saved games (see below).</li>
<li><span class="ui">Rules and guide</span> — opens this page.</li>
<li>The buttons in the top right corner open the website and the download page of the newest version.</li>
</ul>
<h3>Playing</h3>
<ul>
<li><b>Moving:</b> click one of your pieces, then the square it should go to. Clicking another of your own pieces selects that one instead. Promotion happens by itself.</li>
<li><b>Dropping:</b> click a piece in the reserve panel on the right (White's column on the left, Black's on the right; the numbers show how many you hold), then click an empty square. The piece always comes from the reserve of the side to move. The picked piece is highlighted until it is dropped or a move is made. If the drop is not allowed there, the side panel says why; click another empty square.</li>
<li>The origin and the target of the last move are tinted, and the selected piece, or else the target of the last move, is marked with a frame of nested squares. The squares the selected piece, or the picked reserve piece, may go to are dotted; a piece it may take is ringed. A press that is refused is explained in the side panel until the next press. The square under the mouse pointer is named in the side panel, and the line at the top shows the move number and whose turn it is.</li>
<li>The orientation choice turns the board: White at the bottom, Black at the bottom, or always the side to move at the bottom.</li>
<li><span class="ui">Take back</span> takes back the last move of each side (two half-moves). With fewer moves played, it starts the game again.</li>
<li><span class="ui">Resign</span> and <span class="ui">Draw</span> end the game as described above. <span class="ui">Back to the menu</span> abandons the game without saving it.</li>
<li><span class="ui">Computer's move</span> appears in games of two players only when it is switched on in the settings file (see below); it lets the computer play one move for the side to move.</li>
</ul>
<h3>Saving and replaying games</h3>
<p>When a game ends, the program shows the result and why the game ended, and asks for a name for the game record. Leave the suggested text <i>(do not save)</i> unchanged, or press Cancel, to skip saving; any other name saves the game as <i>name</i>.gam in the <i>Replays</i> folder beside the program (an older record with the same name is replaced).</p>
<p>To watch a saved game, choose <span class="ui">Replay a game</span> and click a name in the list. Each click on <span class="ui">Next move</span> plays the next move; <span class="ui">Take back</span> steps two half-moves back. At the end the result is shown, and the next click starts the game from the beginning. <span class="ui">Back to the menu</span> ends the replay at any time.</p>
<h3>The settings file</h3>
<p>The file <i>Tarnvik.ini</i> beside the program keeps the dark-square colour, the light-square colour, the language, the computer-move switch, one reserved number and the selection colour, one per line. The program rewrites it when it closes. To offer the <span class="ui">Computer's move</span> button in games of two players, write <b>1</b> on the fourth line while the program is closed.</p>
</main>
<footer>Tarnvik 1.0.0</footer>
'''

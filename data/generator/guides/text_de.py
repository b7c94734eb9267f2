# German text of the guide; build_guides.py makes Docs/GuideGer.html of it.
TITLE = 'Tarnvik — Regeln und Anleitung'
BODY = r'''
<header>
<h1>Tarnvik</h1>
<p>Regeln und Anleitung. Ein Schachspiel auf dem 8×8-Brett, bei dem geschlagene Figuren die Seite wechseln: Was Sie schlagen, kommt in Ihre Hand, und Sie können es später als eigene Figur wieder aufs Brett setzen.</p>
</header>
<nav>
<a href="#overview">Das Spiel</a><a href="#board">Brett</a><a href="#pieces">Figuren</a><a href="#promotion">Umwandlung</a><a href="#drops">Schlagen und Einsetzen</a><a href="#end">Partieende</a><a href="#program">Bedienung</a>
</nav>
<main>

<h2 id="overview">Das Spiel in Kürze</h2>
<p>Weiß und Schwarz ziehen abwechselnd; Weiß beginnt. Ziel ist es, den gegnerischen König <b>matt</b> zu setzen. Drei Dinge unterscheiden Tarnvik vom gewöhnlichen Schach:</p>
<ul>
<li><b>Geschlagene Figuren wechseln die Seite.</b> Eine geschlagene Figur kommt in Ihren <i>Vorrat</i> (Ihre Hand). In einem späteren Zug dürfen Sie sie, statt zu ziehen, als eigene Figur auf ein beliebiges freies Feld <i>einsetzen</i>.</li>
<li><b>Die Umwandlung ist Pflicht.</b> Bauern, Springer, Läufer und Türme werden bei jedem Zug in die drei dem Gegner nächsten Reihen, innerhalb dieser Reihen oder aus ihnen heraus umgewandelt.</li>
<li><b>Manche Figuren ziehen anders:</b> Der Bauer zieht und schlägt geradeaus, der Springer springt nur nach vorn (oder tritt zur Seite), und die Dame ist eine kurzschrittige Figur.</li>
</ul>
<p>Es gibt keine Rochade, keinen Doppelschritt des Bauern und kein Schlagen <i>en passant</i>.</p>

<h2 id="board">Das Brett und die Grundstellung</h2>
<p>Das Brett hat acht Linien A–H und acht Reihen 1–8. Weiß beginnt auf den Reihen 1–3 und zieht nach oben, Schwarz beginnt auf den Reihen 6–8 und zieht nach unten. Die Linien A und H sind auf den beiden hinteren Reihen jeder Seite leer. Jede Seite hat acht Bauern, zwei Springer, zwei Läufer, einen Turm, zwei Damen und einen König. Die Stellung ist für beide Seiten gleich, nur um einen halben Kreis gedreht.</p>
<div class="piece-row"><figure class="wide">@@start@@<figcaption>Die Grundstellung. Weiß: Springer B1 und G1, Damen C1 und E1, König D1, Läufer F1 und B2, Turm G2, Bauern A3–H3.</figcaption></figure></div>

<h2 id="pieces">Wie die Figuren ziehen</h2>
<p>In den Diagrammen spielt Weiß nach oben. Ein grüner Punkt markiert ein Feld, auf das die Figur ziehen kann, ein grüner Ring eine Figur, die sie schlagen kann. Eine Figur zieht auf ein freies Feld oder schlägt eine gegnerische Figur, indem sie auf deren Feld zieht; auf ein Feld mit einer eigenen Figur zieht sie nie. Die schwarzen Figuren ziehen ebenso, nur gespiegelt: Ihr „vorwärts“ ist nach unten.</p>

<div class="piece-row">
<figure>@@pawn@@<figcaption><b>@@g0@@ Bauer.</b> Ein Feld geradeaus vorwärts, beim Ziehen wie beim Schlagen. Kein Doppelschritt, kein schräges Schlagen.</figcaption></figure>
<figure>@@knight@@<figcaption><b>@@g1@@ Springer.</b> Springt zwei Reihen vorwärts und eine Linie nach links oder rechts und überspringt dabei alles dazwischen — oder tritt ein Feld zur Seite. Er zieht nie rückwärts.</figcaption></figure>
<figure>@@queen@@<figcaption><b>@@g4@@ Dame.</b> Eine kurzschrittige Figur: ein Feld zur Seite, vorwärts oder rückwärts, oder ein Feld schräg vorwärts. Höchstens sechs Felder.</figcaption></figure>
</div>
<div class="piece-row">
<figure>@@bishop@@<figcaption><b>@@g2@@ Läufer.</b> Zieht beliebig weit diagonal, bis er auf eine Figur oder den Rand trifft.</figcaption></figure>
<figure>@@rook@@<figcaption><b>@@g3@@ Turm.</b> Zieht beliebig weit entlang seiner Reihe oder Linie.</figcaption></figure>
<figure>@@king@@<figcaption><b>@@g5@@ König.</b> Ein Feld in jede der acht Richtungen. Er darf nie auf ein angegriffenes Feld ziehen.</figcaption></figure>
</div>
<p class="note">Ein Springer auf den letzten beiden Reihen hat keinen Platz mehr zum Springen, kann aber noch zur Seite treten — und weil er in der Umwandlungszone steht, wird er durch diesen Schritt umgewandelt.</p>

<h2 id="promotion">Umwandlung</h2>
<p>Die <b>Umwandlungszone</b> jeder Seite sind die drei dem Gegner nächsten Reihen: für Weiß die Reihen 6, 7 und 8, für Schwarz die Reihen 3, 2 und 1.</p>
<ul>
<li>Ein Bauer, Springer, Läufer oder Turm wird durch jeden Zug umgewandelt, der <b>in der Zone endet, in der Zone beginnt oder beides</b>: Der Zug in die Zone, der Zug innerhalb der Zone und der Zug aus ihr heraus wandeln um.</li>
<li>Die Umwandlung ist <b>Pflicht</b> und geschieht von selbst; es gibt nichts zu wählen. Jede dieser Figuren hat genau eine umgewandelte Form.</li>
<li>Damen und Könige werden nie umgewandelt, und umgewandelte Figuren bleiben, wie sie sind.</li>
<li>Eine in die Zone <i>eingesetzte</i> Figur wird durch das Einsetzen nicht umgewandelt; ihr erster Zug von dort wandelt sie um.</li>
</ul>
<div class="piece-row"><figure class="wide">@@zone@@<figcaption>Die Zone von Weiß ist rot, die von Schwarz blau hinterlegt. Der weiße Turm, der von E4 nach E6 zieht, wird bei der Ankunft umgewandelt; ebenso der weiße Springer auf B7, sobald er zur Seite tritt.</figcaption></figure></div>

<h3>Die umgewandelten Figuren</h3>
<p>Umgewandelte Figuren sind rot und golden mit einem Stern gezeichnet und behalten die Form der Figur, aus der sie entstanden sind. So sehen Sie immer, was aus ihnen wird, wenn sie geschlagen werden.</p>
<div class="piece-row">
<figure>@@ppawn@@<figcaption><b>@@g6@@ Umgewandelter Bauer</b> zieht wie die Dame.</figcaption></figure>
<figure>@@pknight@@<figcaption><b>@@g7@@ Umgewandelter Springer</b> zieht ebenfalls wie die Dame.</figcaption></figure>
</div>
<div class="piece-row">
<figure>@@pbishop@@<figcaption><b>@@g8@@ Umgewandelter Läufer</b>: zieht diagonal wie ein Läufer und kann außerdem einen Schritt geradeaus in jede Richtung machen.</figcaption></figure>
<figure>@@prook@@<figcaption><b>@@g9@@ Umgewandelter Turm</b>: zieht wie ein Turm und kann außerdem einen Schritt schräg machen.</figcaption></figure>
</div>

<h2 id="drops">Schlagen und Einsetzen</h2>
<p>Eine geschlagene Figur wechselt die Seite: Sie kommt in <b>Ihren Vorrat</b>, und zwar immer als <b>nicht umgewandelte</b> Figur. Ein geschlagener umgewandelter Bauer wird in Ihrer Hand wieder ein Bauer, ein umgewandelter Turm ein Turm und so weiter.</p>
<table>
<tr><th>Geschlagen</th><th>Kommt in den Vorrat des Schlagenden als</th></tr>
<tr><td class="pics">@@g0@@ @@g6@@ @@g10@@ @@g16@@</td><td>Bauer</td></tr>
<tr><td class="pics">@@g1@@ @@g7@@ @@g11@@ @@g17@@</td><td>Springer</td></tr>
<tr><td class="pics">@@g2@@ @@g8@@ @@g12@@ @@g18@@</td><td>Läufer</td></tr>
<tr><td class="pics">@@g3@@ @@g9@@ @@g13@@ @@g19@@</td><td>Turm</td></tr>
<tr><td class="pics">@@g4@@ @@g14@@</td><td>Dame</td></tr>
</table>
<p>Wenn Sie am Zug sind, dürfen Sie <b>statt eines Zuges</b> eine Figur aus Ihrem Vorrat nehmen und auf ein beliebiges freies Feld <b>einsetzen</b>. Die eingesetzte Figur gehört Ihnen und ist nicht umgewandelt. Ein Einsetzen darf Schach und sogar Matt geben.</p>
<div class="piece-row"><figure class="wide">@@dropmate@@<figcaption>Matt durch Einsetzen. Schwarz hat nichts im Vorrat. Weiß setzt einen Turm auf A8: Der König steht auf der Reihe im Schach, D8 und F8 deckt der Turm, auf den Feldern vor ihm stehen seine eigenen Bauern, und nichts kann den Turm schlagen oder dazwischentreten.</figcaption></figure></div>
<p>Für Bauern gelten zwei zusätzliche Regeln:</p>
<ul>
<li>Ein Bauer darf nicht auf Ihrer letzten Reihe eingesetzt werden (Reihe 8 für Weiß, Reihe 1 für Schwarz);</li>
<li>ein Bauer darf nicht auf einer Linie eingesetzt werden, auf der Sie schon einen nicht umgewandelten Bauern haben. Ein umgewandelter Bauer auf dieser Linie zählt nicht.</li>
</ul>
<div class="piece-row"><figure class="wide">@@drops@@<figcaption>Weiß hat einen Bauern im Vorrat. Auf die durchgestrichenen Felder darf er nicht: Reihe 8 und Linie C, wo Weiß schon einen Bauern hat. Linie F ist frei: Die weiße Figur dort ist ein umgewandelter Bauer.</figcaption></figure></div>
<p>Könige werden nie geschlagen und nie eingesetzt.</p>

<h2 id="end">Schach und Partieende</h2>
<p>Ein angegriffener König steht <b>im Schach</b>. Kein Zug darf den eigenen König angegriffen lassen; das Programm lehnt einen solchen Zug ab und nennt in der Seitenleiste den Grund. Solange die Seite am Zug im Schach steht, ist das Brett rot umrahmt, und die Zeile oben in der Seitenleiste sagt es.</p>
<table>
<tr><th>Die Partie endet durch</th><th>Ergebnis</th></tr>
<tr><td><b>Matt</b>: Die Seite am Zug steht im Schach und hat keinen erlaubten Zug und kein erlaubtes Einsetzen.</td><td>Die andere Seite gewinnt.</td></tr>
<tr><td><b>Patt</b>: Die Seite am Zug steht nicht im Schach, hat aber keinen erlaubten Zug und kein erlaubtes Einsetzen.</td><td>Remis.</td></tr>
<tr><td><b>Wiederholung</b>: Dieselbe Stellung — dieselben Figuren auf denselben Feldern und dieselbe Seite am Zug — steht seit dem letzten Schlagen durch einen Bauern zum <b>vierten</b> Mal auf dem Brett. Die Figuren im Vorrat werden nicht verglichen.</td><td>Remis.</td></tr>
<tr><td><b>100 Halbzüge ohne Bauernschlag</b>: Seit ein Bauer zuletzt geschlagen hat, wurden 100 Halbzüge (50 je Seite) gespielt. Nur ein Schlag durch einen nicht umgewandelten Bauern setzt die Zählung zurück; Einsetzen und Schlagen mit anderen Figuren nicht.</td><td>Remis.</td></tr>
<tr><td><b>Vereinbartes Remis</b>: In Partien zweier Spieler beendet die Schaltfläche <span class="ui">Remis</span> die Partie sofort unentschieden, einigen Sie sich also vorher mit Ihrem Gegner. Gegen den Computer bietet sie Remis an: Der Computer nimmt an, sofern er sich nach seiner letzten Suche nicht um mehr als einen halben Bauern vorn sieht; sonst lehnt er ab, und die Partie geht weiter.</td><td>Remis.</td></tr>
<tr><td><b>Aufgabe</b>: Mit <span class="ui">Aufgeben</span> gibt die Seite am Zug auf. Gegen den Computer wirken <span class="ui">Aufgeben</span> und <span class="ui">Remis</span> nur, wenn Sie am Zug sind.</td><td>Die andere Seite gewinnt.</td></tr>
</table>

<h2 id="program">Bedienung des Programms</h2>
<h3>Das Hauptmenü</h3>
<ul>
<li><b>Sprache</b> — die Liste oben links schaltet alle Texte des Programms auf einmal um. Die Wahl bleibt für den nächsten Start erhalten.</li>
<li><b>Eigene Feldfarben</b> — ein Klick auf die beiden großen Farbfelder wählt die Farbe der dunklen Felder (oben links) und der hellen Felder (unten rechts), ein Klick auf den runden Farbpunkt die Farbe der Auswahlmarkierung. Neue Feldfarben gelten ab der nächsten Partie, die Markierungsfarbe sofort. Die Farben bleiben für den nächsten Start erhalten.</li>
<li><span class="ui">Animation</span> — wenn angekreuzt, gleitet jeder Zug eine Sekunde lang über das Brett.</li>
<li><span class="ui">Gegen den Computer</span> — stellen Sie die <i>Suchtiefe</i> (in Halbzügen, 1 bis 32) und die <i>Sekunden pro Zug</i> ein, die der Computer nachdenken darf, und klicken Sie dann auf den weißen oder den schwarzen König, um Ihre Seite zu wählen. Wählen Sie Schwarz, eröffnet der Computer sofort, und das Brett wird mit Schwarz unten gedreht. Solange der Computer nachdenkt, zeigt die Seitenleiste, wie lange und bis zu welcher Tiefe er schon gerechnet hat; <span class="ui">Sofort ziehen</span> lässt ihn sofort den besten Zug seiner letzten fertigen Suchtiefe spielen. Klicks auf das Brett werden nicht für später aufgehoben: Bis der Computer gezogen hat, werden sie abgelehnt.</li>
<li><span class="ui">Zwei Spieler</span> — zwei Personen spielen an einem Computer und wechseln sich an der Maus ab.</li>
<li><span class="ui">Partie nachspielen</span> — zeigt die Liste der gespeicherten Partien (siehe unten).</li>
<li><span class="ui">Regeln und Anleitung</span> — öffnet diese Seite.</li>
<li>Die Schaltflächen oben rechts öffnen die Webseite und die Download-Seite der neuesten Version.</li>
</ul>
<h3>Spielen</h3>
<ul>
<li><b>Ziehen:</b> Klicken Sie auf eine Ihrer Figuren und dann auf das Zielfeld. Ein Klick auf eine andere eigene Figur wählt stattdessen diese. Die Umwandlung geschieht von selbst.</li>
<li><b>Einsetzen:</b> Klicken Sie auf eine Figur im Vorratsfeld rechts (die weißen Figuren in der linken Spalte, die schwarzen in der rechten; die Zahlen zeigen, wie viele Sie haben) und dann auf ein freies Feld. Die Figur kommt immer aus dem Vorrat der Seite am Zug. Die gewählte Figur bleibt hervorgehoben, bis sie eingesetzt oder ein Zug gespielt wird. Ist das Einsetzen dort nicht erlaubt, nennt die Seitenleiste den Grund; klicken Sie auf ein anderes freies Feld.</li>
<li>Ausgangs- und Zielfeld des letzten Zuges sind getönt, und die gewählte Figur, sonst das Ziel des letzten Zuges, ist mit einem Rahmen aus ineinanderliegenden Quadraten markiert. Die Felder, auf die die gewählte Figur oder die gewählte Vorratsfigur gehen darf, tragen einen Punkt; eine Figur, die sie schlagen darf, einen Ring. Ein abgelehnter Klick wird bis zum nächsten Klick in der Seitenleiste erklärt. Das Feld unter dem Mauszeiger wird in der Seitenleiste angezeigt, und die Zeile oben zeigt die Zugnummer und wer am Zug ist.</li>
<li>Die Wahl der Ausrichtung dreht das Brett: Weiß unten, Schwarz unten oder immer die Seite am Zug unten.</li>
<li><span class="ui">Zug zurücknehmen</span> nimmt den letzten Zug jeder Seite zurück (zwei Halbzüge). Sind weniger Züge gespielt, beginnt die Partie neu.</li>
<li><span class="ui">Aufgeben</span> und <span class="ui">Remis</span> beenden die Partie wie oben beschrieben. <span class="ui">Zurück zum Menü</span> verlässt die Partie, ohne sie zu speichern.</li>
<li><span class="ui">Computerzug</span> erscheint in Partien zweier Spieler nur, wenn er in der Einstellungsdatei eingeschaltet ist (siehe unten); der Computer spielt dann einen Zug für die Seite am Zug.</li>
</ul>
<h3>Partien speichern und nachspielen</h3>
<p>Am Ende einer Partie zeigt das Programm das Ergebnis und den Grund des Endes und fragt nach einem Namen für die Aufzeichnung. Lassen Sie den vorgeschlagenen Text <i>(nicht speichern)</i> unverändert oder brechen Sie die Abfrage ab, wird nichts gespeichert; unter jedem anderen Namen wird die Partie als <i>Name</i>.gam im Ordner <i>Replays</i> neben dem Programm gespeichert (eine ältere Aufzeichnung gleichen Namens wird ersetzt).</p>
<p>Um eine gespeicherte Partie anzusehen, wählen Sie <span class="ui">Partie nachspielen</span> und klicken auf einen Namen in der Liste. Jeder Klick auf <span class="ui">Nächster Zug</span> spielt den nächsten Zug; <span class="ui">Zug zurücknehmen</span> geht zwei Halbzüge zurück. Am Ende wird das Ergebnis angezeigt, und der nächste Klick spielt die Partie von vorn. <span class="ui">Zurück zum Menü</span> beendet das Nachspielen jederzeit.</p>
<h3>Die Einstellungsdatei</h3>
<p>Die Datei <i>Tarnvik.ini</i> neben dem Programm speichert Zeile für Zeile die Farbe der dunklen Felder, die Farbe der hellen Felder, die Sprache, den Schalter für den Computerzug, eine reservierte Zahl und die Farbe der Auswahlmarkierung. Das Programm schreibt sie beim Beenden neu. Soll in Partien zweier Spieler die Schaltfläche <span class="ui">Computerzug</span> angeboten werden, schreiben Sie bei geschlossenem Programm eine <b>1</b> in die vierte Zeile.</p>
</main>
<footer>Tarnvik 1.0.0</footer>
'''
